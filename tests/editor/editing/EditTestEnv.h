// A scripted window for the editing rules: it records repaints and beeps,
// answers the dialogs as a test tells it and keeps a clipboard in memory;
// and a project whose main block is filled from rung pictures.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/editing/LadderEditView.h"
#include "editor/editing/LadderEditor.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "ladder/doc/ProgramBlocks.h"
#include "ladder/model/rungs/Element.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/NetworkList.h"
#include "ladder/model/rungs/Rung.h"
#include "support/bytes/ByteIO.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

namespace edittest {

using laddertest::Cells;
using streamtest::U8;

class ScriptView : public ILadderEditView
{
public:
    CProgramBlock* block = nullptr;
    int beeps = 0;
    int repaints = 0;
    int cellsChanged = 0;
    int busy = 0;
    int maxBusy = 0;

    // The element dialog: confirmed or not, and the texts typed into its
    // fields (none: every field left as it is).
    bool elementOk = true;
    std::vector<wxString> typed;
    int elementDialogs = 0;
    int lastDialogType = -1;
    int dialogX = 0, dialogY = 0;

    int pickAnswer = -1;
    int pickPage = -1, pickType = -1;
    bool insertOk = true;
    InsertChoice insertAnswer;
    bool commentOk = true;
    wxString commentAnswer;

    bool clipboardOpens = true;
    std::map<int, std::string> clipboard;

    CProgramBlock* GetProgramBlock() const override { return block; }
    void Repaint() override { ++repaints; }
    void CellsChanged() override { ++cellsChanged; }
    void Beep() override { ++beeps; }
    void SetBusy(bool on) override
    {
        busy += on ? 1 : -1;
        maxBusy = std::max(maxBusy, busy);
    }
    ElementEditResult EditElement(CElement& element, int x, int y) override
    {
        ++elementDialogs;
        lastDialogType = element.GetType();
        dialogX = x;
        dialogY = y;
        ElementEditResult r;
        r.confirmed = elementOk;
        if (!elementOk)
            return r;
        for (int i = 0; i < element.GetParamCount() && i < static_cast<int>(typed.size()); ++i) {
            if (element.GetParam(i)->GetText() != typed[i]) {
                r.modified = true;
                element.SetParamText(i, typed[i]);
            }
        }
        return r;
    }
    int PickInstruction(int page, int currentType) override
    {
        pickPage = page;
        pickType = currentType;
        return pickAnswer;
    }
    bool AskInsert(InsertChoice& choice) override
    {
        if (insertOk)
            choice = insertAnswer;
        return insertOk;
    }
    bool AskRungComment(const wxString&, wxString& result) override
    {
        result = commentAnswer;
        return commentOk;
    }
    bool ClipboardPut(int format, const std::string& data) override
    {
        if (!clipboardOpens)
            return false;
        clipboard.clear();
        clipboard[format] = data;
        return true;
    }
    int ClipboardGet(std::string& data) override
    {
        if (!clipboardOpens)
            return -1;
        for (int format : {ElementClipFormat, RungClipFormat})
            if (auto it = clipboard.find(format); it != clipboard.end()) {
                data = it->second;
                return format;
            }
        return 0;
    }
};

// The operand texts a new element of a type starts with.
inline std::vector<wxString> DefaultTexts(int type)
{
    CElement e;
    e.Init(type, nullptr, nullptr, 0);
    std::vector<wxString> texts;
    for (int i = 0; i < e.GetParamCount(); ++i)
        texts.push_back(e.GetParam(i)->GetText());
    return texts;
}

inline std::vector<wxString> Texts(const CElement& e)
{
    std::vector<wxString> texts;
    for (int i = 0; i < e.GetParamCount(); ++i)
        texts.push_back(e.GetParam(i)->GetText());
    return texts;
}

inline std::string Bytes(const CProgramBlock& block)
{
    ByteWriter out;
    EXPECT_TRUE(block.GetNetworks()->Save(out));
    return out.buffer();
}

// Model 8, the fixed layout, a new project and an editor on its main block.
class EditEnv
{
public:
    EditEnv()
    {
        doc = doctest::ProjectEnv::NewProject(8);
        main = doc->GetBlocks()->MainList().front();
        view.block = main;
    }

    // Replaces the main block's rungs by pictures (one per rung), with
    // operand texts given to the cells in order.
    void SetRungs(const std::vector<std::vector<std::string>>& rungs, const std::vector<wxString>& operands = {})
    {
        CNetworkList& list = *main->GetNetworks();
        main->SetSelectedElement(nullptr);
        main->SetPreviousElement(nullptr);
        main->SelectedRungs().clear();
        main->SetAnchorRung(nullptr);
        list.DeleteRungs(1, list.GetRungCount());
        for (size_t i = 0; i < rungs.size(); ++i)
            doctest::FillBlockRung(*main, static_cast<int>(i), rungs[i], operands,
                                   wxString::Format("rung %d", static_cast<int>(i) + 1));
        main->ClearUndo();
    }
    CNetworkList& List() const { return *main->GetNetworks(); }
    CRung& Rung(int i) const { return *List().GetRung(i); }
    CElement* At(int rung, int row, int column) const { return Rung(rung).GetElementAt(row, column); }
    void Cursor(int rung, int row, int column) { editor.SetCurrentElement(At(rung, row, column)); }
    std::vector<std::string> Picture(int rung) const { return Cells(Rung(rung)); }
    size_t Steps() const { return main->UndoSteps().size(); }

    doctest::ProjectEnv env;
    std::unique_ptr<CLadderDoc> doc;
    CProgramBlock* main = nullptr;
    ScriptView view;
    CLadderEditor editor{view};
};

} // namespace edittest
