// One element object of a rung placed between two nets, while the rung
// analyser folds the rung. The link owns its object until a merge moves it.
#pragma once

#include <list>

#include "ladder/compiler/LDObject.h"
#include "ladder/model/rungs/ElementState.h"

class CLDObjectLink
{
public:
    CLDObjectLink(int left, int right, CLDObject* object) : LeftNetID(left), RightNetID(right), m_pLDObject(object) {}
    // Does not delete the object.
    virtual ~CLDObjectLink() = default;
    CLDObjectLink(const CLDObjectLink&) = delete;
    CLDObjectLink& operator=(const CLDObjectLink&) = delete;

    bool IsShortCircuit() const { return LeftNetID == RightNetID; }
    bool IsLeafOutput() const
    {
        return m_pLDObject && m_pLDObject->GetClass() == CLDObject::ClassEle &&
               static_cast<const CLDEle*>(m_pLDObject)->IsOutputElement();
    }
    bool HasOutputLogic() const { return m_pLDObject && LDLogic::IsOutput(m_pLDObject->GetLogic()); }

    int LeftNetID;
    int RightNetID; // change it through CRungNetToLDObject::SetLinkRight
    CLDObject* m_pLDObject;

private:
    friend class CRungNetToLDObject;
    std::list<CLDObjectLink*>::iterator m_Pos;
};
