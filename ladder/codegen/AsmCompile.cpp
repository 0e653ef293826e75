/*
 * Dispatches one instruction record to the member function that compiles it. The constructor fills
 * four maps from element name to handler, one each for the load, and, and or forms of contacts and
 * one for all other instructions; CompileIns picks the map by the record's kind and looks up the
 * name.
 */
#include "ladder/codegen/AsmCompile.h"


#include "ladder/model/codes/ElemTypes.h"

CAsmCompile::CAsmCompile()
    : ldMap_(new HandlerMap(100)), andMap_(new HandlerMap(100)), orMap_(new HandlerMap(100)),
      insMap_(new HandlerMap(100))
{
    // Keys are names, not ids, so the record's name table must spell them as ElemType_NameOf does.
    auto key = [](int id) { return wxString::FromUTF8(ElemType_NameOf(id)); };
// Each contact needs three handlers, Ld_, Or_ and And_, under the same name.
#define KAVEL_ASM_CONTACT_MAP(id, name)                                                                          \
    (*ldMap_)[key(id)] = &CAsmCompile::Ld_##name;                                                               \
    (*orMap_)[key(id)] = &CAsmCompile::Or_##name;                                                               \
    (*andMap_)[key(id)] = &CAsmCompile::And_##name;
#define KAVEL_ASM_INS_MAP(id, name) (*insMap_)[key(id)] = &CAsmCompile::Ins_##name;
    KAVEL_ASM_CONTACTS(KAVEL_ASM_CONTACT_MAP)
    KAVEL_ASM_STACK(KAVEL_ASM_INS_MAP)
    KAVEL_ASM_OUTPUTS(KAVEL_ASM_INS_MAP)
#undef KAVEL_ASM_CONTACT_MAP
#undef KAVEL_ASM_INS_MAP
}

CAsmCompile::~CAsmCompile()
{
    for (HandlerMap** map : {&ldMap_, &andMap_, &orMap_, &insMap_}) {
        delete *map;
        *map = nullptr;
    }
}

bool CAsmCompile::CompileIns(IlInsRec* rec)
{
    if (!rec)
        return false;
    const HandlerMap* map = nullptr;
    int id = rec->elemId;
    switch (rec->kind) {
    case IlKind::Ld: map = ldMap_; break;
    case IlKind::Or: map = orMap_; break;
    case IlKind::And: map = andMap_; break;
    case IlKind::Other: map = insMap_; break;
    // The stack kinds ignore rec->elemId and use their fixed id, which must still lie within the
    // record's name table.
    case IlKind::Andb: map = insMap_; id = ElemId::ANDB; break;
    case IlKind::Orb: map = insMap_; id = ElemId::ORB; break;
    case IlKind::Mps: map = insMap_; id = ElemId::MPS; break;
    case IlKind::Mpp: map = insMap_; id = ElemId::MPP; break;
    case IlKind::Mpr: map = insMap_; id = ElemId::MPR; break;
    default: return false;
    }
    if (!map || !rec->nameTable || id < 0 || id >= rec->nameCount || !rec->nameTable[id])
        return false;
    auto it = map->find(wxString::FromUTF8(rec->nameTable[id]));
    if (it == map->end() || !it->second)
        return false;
    return (this->*(it->second))(rec);
}
