/*
 * Tracks the jump labels of a program: where each is used and defined, in which MCS, FOR and SCR
 * regions, and which code positions must be patched with its address. Label_Use and Label_Define
 * may come in either order and refuse a pair whose regions differ. Once addresses and jump sites
 * are entered, Label_Link patches the sites; Label_Check lists unused and undefined labels. Each
 * new key goes into both map_ and order_, so a key from order_ is found in the map until
 * LabelMap_Clear empties both.
 */
#include "ladder/compiler/LabelTable.h"

#include "ladder/model/rungs/CompileMsg.h"

namespace {

// 0 when both regions are the same; else the first message of mcs, forMsg, scr
// that differs.
int ScopeMismatch(const LabelScope& a, const LabelScope& b, int mcs, int forMsg, int scr)
{
    if (a.mcsTop != b.mcsTop)
        return mcs;
    if (a.forTop != b.forTop)
        return forMsg;
    if (a.scr != b.scr)
        return scr;
    return 0;
}

} // namespace

wxString CLabelTable::Key(const wxString& label) const
{
    // The title keeps equal labels of different titles apart: label 3 under the title Main becomes
    // lbl-Main-3. Label_Check prints this key in its messages.
    return wxString::Format("lbl-%s-%s", title_, label);
}

LabelEntry* CLabelTable::Lookup(const wxString& key) const
{
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : it->second.get();
}

int CLabelTable::Label_Use(const wxString& label, const LabelScope& now)
{
    const wxString key = Key(label);
    LabelEntry* e = Lookup(key);
    if (!e) {
        auto fresh = std::make_unique<LabelEntry>();
        fresh->firstUse = now;
        e = fresh.get();
        map_.emplace(key, std::move(fresh));
        order_.push_back(key);
    } else {
        // The definition is the reference once it exists; until then the first use stands in for
        // it, so jumps ahead of their label must already agree among themselves.
        const LabelScope& scope = e->isDefined ? e->defined : e->firstUse;
        if (const int msg = ScopeMismatch(now, scope, CompileMsgId::JumpInMcs, CompileMsgId::JumpInFor,
                                              CompileMsgId::JumpInScr))
            return msg;
        // A label defined before its first jump has no use recorded yet, so this jump supplies it.
        if (e->useCount == 0)
            e->firstUse = now;
    }
    ++e->useCount;
    return 0;
}

int CLabelTable::Label_Define(const wxString& label, const LabelScope& now)
{
    const wxString key = Key(label);
    LabelEntry* e = Lookup(key);
    if (e) {
        if (e->isDefined)
            return CompileMsgId::LabelDefinedTwice;
        // Comparing with the first use is enough, because every later use was accepted only if it
        // matched that one. On a mismatch the label stays undefined, and Label_Check will also
        // report it as used but not defined.
        if (const int msg = ScopeMismatch(now, e->firstUse, CompileMsgId::LabelDefinedInMcs,
                                              CompileMsgId::LabelDefinedInFor, CompileMsgId::LabelDefinedInScr))
            return msg;
    } else {
        auto fresh = std::make_unique<LabelEntry>();
        e = fresh.get();
        map_.emplace(key, std::move(fresh));
        order_.push_back(key);
    }
    e->isDefined = 1;
    e->defined = now;
    return 0;
}

void CLabelTable::Label_SetAddress(const wxString& label, int address)
{
    // A label that was neither used nor defined has no entry, and the address is silently dropped;
    // Label_AddJumpSite does the same.
    if (LabelEntry* e = Lookup(Key(label)))
        e->address = address;
}

void CLabelTable::Label_AddJumpSite(const wxString& label, int position)
{
    if (LabelEntry* e = Lookup(Key(label)))
        e->jumpSites.push_back(position);
}

int CLabelTable::Label_Check(wxArrayString& messages) const
{
    bool error = false;
    for (const wxString& key : order_) {
        const LabelEntry* e = Lookup(key);
        if (e->isDefined && e->useCount == 0) {
            // An unused label only adds a message; the result stays 0 unless some used label has
            // no definition.
            messages.Add(wxString::Format("warring:label %s defined, but not use.", key));
        } else if (!e->isDefined && e->useCount > 0) {
            messages.Add(wxString::Format("error: label %s not defined, but use.", key));
            error = true;
        }
    }
    return error ? CompileMsgId::LabelNotDefined : 0;
}

int CLabelTable::Label_Link(const LabelPatchFn& patch) const
{
    if (!patch)
        return CompileMsgId::LabelLinkFailed;
    bool refused = false;
    for (const wxString& key : order_) {
        const LabelEntry* e = Lookup(key);
        if (!e->isDefined || e->useCount <= 0)
            continue;
        // The patch call stands left of the || so that it runs for each site even after one was
        // refused.
        for (int site : e->jumpSites)
            refused = !patch(site, e->address) || refused;
    }
    return refused ? CompileMsgId::LabelLinkFailed : 0;
}

void CLabelTable::LabelMap_Clear()
{
    map_.clear();
    order_.clear();
}

const LabelEntry* CLabelTable::Find(const wxString& label) const
{
    return Lookup(Key(label));
}
