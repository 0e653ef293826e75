// Base of the code generators: one virtual handler per instruction form, found
// by the instruction's element name. A target overrides the handlers of what its
// core runs; every other handler refuses the instruction.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <wx/hashmap.h>

#include <wx/string.h>

#include "ladder/codegen/AsmHandlers.h"
#include "ladder/codegen/IlInsRec.h"

class CAsmCompile
{
public:
    using Handler = bool (CAsmCompile::*)(IlInsRec*);

    CAsmCompile();
    virtual ~CAsmCompile();
    CAsmCompile(const CAsmCompile&) = delete;
    CAsmCompile& operator=(const CAsmCompile&) = delete;

    // Dispatches one record by its kind (0 LD, 1 OR, 2 AND forms of a contact,
    // 3 other instructions, 4 ANDB, 5 ORB, 6 MPS, 7 MPP, 8 MPR); false for a kind
    // or name without a handler, else the handler's answer.
    bool CompileIns(IlInsRec* rec);

    // Handlers: Ld_<contact>, Or_<contact>, And_<contact>, Ins_<stack or output>.
#define KAVEL_ASM_CONTACT_DECL(id, name)                                                                         \
    virtual bool Ld_##name(IlInsRec*) { return false; }                                                         \
    virtual bool Or_##name(IlInsRec*) { return false; }                                                         \
    virtual bool And_##name(IlInsRec*) { return false; }
#define KAVEL_ASM_INS_DECL(id, name)                                                                             \
    virtual bool Ins_##name(IlInsRec*) { return false; }
    KAVEL_ASM_CONTACTS(KAVEL_ASM_CONTACT_DECL)
    KAVEL_ASM_STACK(KAVEL_ASM_INS_DECL)
    KAVEL_ASM_OUTPUTS(KAVEL_ASM_INS_DECL)
#undef KAVEL_ASM_CONTACT_DECL
#undef KAVEL_ASM_INS_DECL

protected:
    // Scratch words of a target between two emitted pieces; the base never uses them.
    uint32_t scratch1 = 0;
    uint32_t scratch2 = 0;

private:
    using HandlerMap = std::unordered_map<wxString, Handler, wxStringHash, wxStringEqual>;

    HandlerMap* ldMap_ = nullptr;
    HandlerMap* andMap_ = nullptr;
    HandlerMap* orMap_ = nullptr;
    HandlerMap* insMap_ = nullptr;
};
