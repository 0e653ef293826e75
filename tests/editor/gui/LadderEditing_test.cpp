// Editing on the real canvas: keys and mouse driven by the UI simulator and
// checked in the model, the in-place operand editor, the clipboard of the test
// display (read and written with xclip), the popup and the picker commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include "editor/InstallPoints.h"
#include "editor/editing/LadderCommands.h"
#include "editor/editing/LadderEditor.h"
#include "editor/gui/InsNavigateDlg.h"
#include "editor/gui/LadderCanvas.h"
#include "editor/gui/LadderClipboard.h"
#include "editor/gui/LadderInPlaceEdit.h"
#include "editor/gui/LadderPanel.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/model/codes/ElemTypes.h"
#include "ladder/model/rungs/ElementParam.h"
#include "ladder/model/rungs/RungRow.h"
#include "tests/common/TestUtil.h"
#include "tests/common/gui/Clipboard.h"
#include "tests/common/gui/GuiTestUtil.h"
#include "tests/editor/gui/EditorGuiEnv.h"
#include "tests/ladder/doc/ProjectTestEnv.h"

using namespace editortest;

namespace {

// Records what the canvas asks of the dialogs.
struct RecordingDialogs : ILadderCanvasDialogs {
    std::vector<int> pages;
    ElementEditResult EditElement(wxWindow*, CElement&, const wxPoint&) override { return {}; }
    int PickInstruction(wxWindow*, int page, int) override
    {
        pages.push_back(page);
        return -1;
    }
    bool AskInsert(wxWindow*, InsertChoice&) override { return false; }
    bool AskRungComment(wxWindow*, const wxString&, wxString&) override { return false; }
};

class CanvasEditing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.style->Install();
        InstallLadderViewStyle(env.style.get());
        doc = doctest::ProjectEnv::NewProject(8);
        block = doc->GetBlocks()->MainList().front();
        Fill({{"K F F O"}, {"K H K O", "F F F N"}, {"F F F N"}, {"K U", "K P"}},
             {"I0.0", "Q0.0", "I0.1", "I0.2", "Q0.1", "I0.3", "C1", "10", "I0.4"});
        frame = new wxFrame(nullptr, wxID_ANY, "ld", wxPoint(0, 0), wxSize(1100, 800));
        panel = new CLadderPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, doc.get());
        panel->SetProgramBlock(block);
        // Quick clicks on one spot are double clicks: no real dialog opens.
        C()->SetDialogs(&dialogs);
        frame->Show();
        frame->Raise();
        frame->SendSizeEvent();
        guitest::Yield(100);
        Layout();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        guitest::Yield();
        InstallLadderViewStyle(nullptr);
    }
    void Fill(const std::vector<std::vector<std::string>>& rungs, const std::vector<wxString>& operands)
    {
        CNetworkList& list = *block->GetNetworks();
        list.DeleteRungs(1, list.GetRungCount());
        for (size_t i = 0; i < rungs.size(); ++i)
            doctest::FillBlockRung(*block, static_cast<int>(i), rungs[i], operands, "");
        block->ClearUndo();
    }
    CLadderCanvas* C() const { return panel->GetEditCanvas(); }
    CNetworkList& List() const { return *block->GetNetworks(); }
    CElement* At(int rung, int row, int column) const { return List().GetRung(rung)->GetElementAt(row, column); }
    std::vector<std::string> Picture(int rung) const { return laddertest::Cells(*List().GetRung(rung)); }
    std::string Bytes() const
    {
        ByteWriter out;
        EXPECT_TRUE(List().Save(out));
        return out.buffer();
    }
    // Paints once so that the layout is current.
    void Layout()
    {
        const wxSize size = C()->GetClientSize();
        editortest::Canvas target(std::max(size.x, 1), std::max(size.y, 1));
        C()->DoPrepareDC(target.dc);
        C()->OnDraw(target.dc);
        C()->Refresh();
        C()->Update();
        guitest::Yield(20);
    }
    wxPoint Screen(int x, int y) const { return C()->ClientToScreen(C()->CalcScrolledPosition(wxPoint(x, y))); }
    // The middle of a cell's body, and its wire hot spot.
    wxPoint Body(CElement* e) const
    {
        const CElementPostion& p = e->GetPosition();
        return Screen(p.GetX() + p.GetWidth() / 2, p.GetBodyTop() + env.style->RowHeight() / 2);
    }
    wxPoint Spot(CElement* e) const
    {
        const CElementPostion& p = e->GetPosition();
        return Screen(p.GetX() + 2, p.GetBodyTop() + env.style->RowHeight() / 2);
    }
    void Move(const wxPoint& at)
    {
        sim.MouseMove(at);
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    void Click(const wxPoint& at)
    {
        // A second click on the same spot soon after would be a double click.
        if (at == lastClick_)
            guitest::Yield(700);
        lastClick_ = at;
        Move(at);
        sim.MouseClick();
        ASSERT_TRUE(guitest::SettleInput(sim));
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        C()->SetFocusIgnoringChildren();
        ASSERT_TRUE(guitest::YieldUntil([&] { return wxWindow::FindFocus() == C(); }));
        sim.Char(key, modifiers);
        ASSERT_TRUE(guitest::SettleInput(sim));
        Layout();
    }
    // Presses on the source, drags past the threshold and lets go on the target.
    void Drag(CElement* source, CElement* target)
    {
        const wxPoint from = Body(source);
        if (from == lastClick_)
            guitest::Yield(700);
        lastClick_ = wxDefaultPosition;
        Move(from);
        sim.MouseDown();
        ASSERT_TRUE(guitest::SettleInput(sim));
        Move(from + wxPoint(12, 3));
        Move(Body(target) + wxPoint(1, 0));
        Move(Body(target));
        sim.MouseUp();
        ASSERT_TRUE(guitest::SettleInput(sim));
        Layout();
    }

    StyleEnv env;
    doctest::ProjectEnv project;
    std::unique_ptr<CLadderDoc> doc;
    CProgramBlock* block = nullptr;
    wxFrame* frame = nullptr;
    CLadderPanel* panel = nullptr;
    RecordingDialogs dialogs;
    wxUIActionSimulator sim;
    wxPoint lastClick_ = wxDefaultPosition;
};

} // namespace

TEST_F(CanvasEditing, KeyboardWiresAndMoves)
{
    // Ctrl+Left on a row's last cell moves left and draws nothing.
    C()->SetCurrentElement(At(0, 0, 3));
    Key(WXK_LEFT, wxMOD_CONTROL);
    EXPECT_EQ(block->GetSelectedElement(), At(0, 0, 2));
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"K F F O"}));
    EXPECT_EQ(block->UndoSteps().size(), 0u);
    // Ctrl+Right there: the row has no next cell.
    C()->SetCurrentElement(At(0, 0, 3));
    Key(WXK_RIGHT, wxMOD_CONTROL);
    EXPECT_EQ(block->GetSelectedElement(), At(0, 0, 3));
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"K F F O"}));

    // Ctrl+Down and Ctrl+Up in column 0 move without a link.
    const std::vector<std::string> two = Picture(1);
    C()->SetCurrentElement(At(1, 0, 0));
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(block->GetSelectedElement(), At(1, 1, 0));
    Key(WXK_UP, wxMOD_CONTROL);
    EXPECT_EQ(block->GetSelectedElement(), At(1, 0, 0));
    EXPECT_EQ(Picture(1), two);

    // Ctrl+Down on a rung's last row adds a row, with Shift too.
    C()->SetCurrentElement(At(0, 0, 1));
    Key(WXK_DOWN, wxMOD_CONTROL);
    EXPECT_EQ(List().GetRung(0)->GetRowCount(), 2);
    EXPECT_EQ(block->GetSelectedElement(), At(0, 1, 1));
    C()->SetCurrentElement(At(2, 0, 1));
    Key(WXK_DOWN, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(List().GetRung(2)->GetRowCount(), 2);

    // Plain cursor keys.
    C()->SetCurrentElement(At(1, 0, 1));
    Key(WXK_RIGHT);
    EXPECT_EQ(block->GetSelectedElement(), At(1, 0, 2));
    Key(WXK_DOWN);
    EXPECT_EQ(block->GetSelectedElement(), At(1, 1, 2));
}

TEST_F(CanvasEditing, MenuShortcutsWorkWhileTheCanvasHasFocus)
{
    // The frame's menu shortcuts reach the frame; the keys the canvas uses stay with it.
    enum { SaveId = wxID_HIGHEST + 71, HelpId };
    auto* file = new wxMenu;
    file->Append(SaveId, "&Save\tCtrl+S");
    file->Append(HelpId, "&Help\tF1");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    frame->SetMenuBar(bar);
    std::vector<int> reached;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { reached.push_back(e.GetId()); });
    guitest::Yield(100);
    Layout();

    C()->SetCurrentElement(At(0, 0, 3));
    Key('S', wxMOD_CONTROL);
    Key(WXK_F1);
    EXPECT_EQ(reached, (std::vector<int>{SaveId, HelpId}));
    // The cursor keys stay with the canvas.
    Key(WXK_LEFT);
    EXPECT_EQ(block->GetSelectedElement(), At(0, 0, 2));
    EXPECT_EQ(reached.size(), 2u);
}

TEST_F(CanvasEditing, ShiftDownSelectsRungs)
{
    C()->SetCurrentElement(At(1, 0, 1));
    Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_EQ(block->GetAnchorRung(), List().GetRung(1));
    EXPECT_EQ(block->SelectedRungs(), (std::vector<CRung*>{List().GetRung(1)}));
    EXPECT_EQ(block->GetSelectedElement()->GetRung(), List().GetRung(1));
    Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_TRUE(List().GetRung(1)->IsSelected());
    EXPECT_TRUE(List().GetRung(2)->IsSelected());
    EXPECT_EQ(block->SelectedRungs().size(), 2u);
    // A plain cursor key drops the selection.
    Key(WXK_LEFT);
    EXPECT_TRUE(block->SelectedRungs().empty());
    EXPECT_EQ(block->GetAnchorRung(), nullptr);
}

TEST_F(CanvasEditing, MouseWires)
{
    // Along a row: only FREE cells become wires, the last cell stays.
    Click(Spot(At(0, 0, 0)));
    EXPECT_EQ(C()->GetWireMode(), 1);
    Click(Spot(At(0, 0, 3)));
    EXPECT_EQ(C()->GetWireMode(), 0);
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"K H H O"}));
    EXPECT_EQ(block->UndoSteps().size(), 1u);

    // Column 0: no vertical link, but a horizontal wire is drawn.
    const std::vector<std::string> before = Picture(1);
    Click(Spot(At(1, 0, 0)));
    Click(Spot(At(1, 1, 0)));
    EXPECT_EQ(Picture(1), before);
    Click(Spot(At(1, 1, 0)));
    Click(Spot(At(1, 1, 2)));
    EXPECT_EQ(Picture(1)[1], "H H F N");

    // A vertical link in an inner column, then removed with Ctrl held.
    Click(Spot(At(1, 0, 1)));
    Click(Spot(At(1, 1, 1)));
    EXPECT_EQ(At(1, 0, 1)->GetFlags() & ElemLink::Down, ElemLink::Down);
    EXPECT_EQ(At(1, 1, 1)->GetFlags() & ElemLink::Up, ElemLink::Up);
    Move(Spot(At(1, 0, 1)));
    sim.KeyDown(WXK_CONTROL);
    sim.MouseClick();
    sim.KeyUp(WXK_CONTROL);
    EXPECT_TRUE(guitest::SettleInput(sim));
    Click(Spot(At(1, 1, 1)));
    EXPECT_EQ(At(1, 0, 1)->GetFlags() & ElemLink::Down, 0);
    EXPECT_EQ(At(1, 1, 1)->GetFlags() & ElemLink::Up, 0);

    // Escape ends a wire that was started.
    Click(Spot(At(2, 0, 0)));
    EXPECT_EQ(C()->GetWireMode(), 1);
    Key(WXK_ESCAPE);
    EXPECT_EQ(C()->GetWireMode(), 0);
}

TEST_F(CanvasEditing, DragAndDrop)
{
    // Onto an empty cell of its own rung: moved.
    Click(Body(At(0, 0, 0)));
    ASSERT_EQ(block->GetSelectedElement(), At(0, 0, 0));
    Drag(At(0, 0, 0), At(0, 0, 2));
    EXPECT_EQ(C()->GetDragMode(), 0);
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"F F K O"}));
    wxString text;
    ASSERT_TRUE(At(0, 0, 2)->GetParamText(0, text));
    EXPECT_EQ(text, "I0.0");

    // Onto another rung: copied.
    Click(Body(At(0, 0, 2)));
    Drag(At(0, 0, 2), At(2, 0, 1));
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"F F K O"}));
    EXPECT_EQ(Picture(2), (std::vector<std::string>{"F K F N"}));

    // Onto the output column only when the source is an output.
    Click(Body(At(0, 0, 2)));
    Drag(At(0, 0, 2), At(2, 0, 3));
    EXPECT_EQ(Picture(2), (std::vector<std::string>{"F K F N"}));
    Click(Body(At(0, 0, 3)));
    Drag(At(0, 0, 3), At(2, 0, 3));
    EXPECT_EQ(Picture(2), (std::vector<std::string>{"F K F O"}));

    // A click with a jitter below the threshold moves nothing.
    const std::string bytes = Bytes();
    const wxPoint at = Body(At(0, 0, 2));
    Move(at);
    sim.MouseDown();
    EXPECT_TRUE(guitest::SettleInput(sim));
    Move(at + wxPoint(1, 1));
    sim.MouseUp();
    EXPECT_TRUE(guitest::SettleInput(sim));
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(CanvasEditing, InPlaceOperandEditor)
{
    auto open = [&](CElement* e, int index) {
        CElementParam* operand = e->GetParam(index);
        const ModelRect r = operand->GetTextRect();
        EXPECT_GT(r.width, 0);
        Click(Screen(r.x + r.width / 2, r.y + r.height / 2));
        return operand;
    };
    CElementParam* operand = open(At(0, 0, 0), 0);
    CLadderInPlaceEdit* edit = C()->GetInPlaceEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_EQ(edit->GetOperand(), operand);
    EXPECT_EQ(edit->GetValue(), "I0.0");
    EXPECT_FALSE(edit->IsLeftAligned()); // a contact: centred
    const ModelRect r = operand->GetTextRect();
    EXPECT_EQ(edit->GetPosition(), C()->CalcScrolledPosition(wxPoint(r.x, r.y)));

    // Enter with the text unchanged records nothing.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(guitest::SettleInput(sim));
    EXPECT_FALSE(edit->IsShown());
    EXPECT_EQ(block->UndoSteps().size(), 0u);

    // A new text committed by a click elsewhere: one undo step.
    open(At(0, 0, 0), 0);
    sim.Text("i0.5");
    EXPECT_TRUE(guitest::SettleInput(sim));
    Click(Body(At(2, 0, 0)));
    EXPECT_FALSE(edit->IsShown());
    wxString text;
    At(0, 0, 0)->GetParamText(0, text);
    EXPECT_EQ(text, "I0.5");
    EXPECT_EQ(block->UndoSteps().size(), 1u);

    // Escape changes nothing.
    open(At(0, 0, 0), 0);
    sim.Text("M9.9");
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(guitest::SettleInput(sim));
    EXPECT_FALSE(edit->IsShown());
    At(0, 0, 0)->GetParamText(0, text);
    EXPECT_EQ(text, "I0.5");
    EXPECT_EQ(block->UndoSteps().size(), 1u);

    // Commit and Cancel while hidden only hide it.
    edit->Commit();
    edit->Cancel();
    EXPECT_FALSE(edit->IsShown());
    EXPECT_EQ(block->UndoSteps().size(), 1u);

    // A box operand: left-aligned.
    CElement* box = At(3, 0, 1);
    ASSERT_TRUE(ElemType_IsBox(static_cast<uint32_t>(box->GetType())));
    open(box, 0);
    EXPECT_TRUE(edit->IsShown());
    EXPECT_TRUE(edit->IsLeftAligned());
    edit->Cancel();
}

TEST_F(CanvasEditing, CommitAfterTheElementWentAway)
{
    auto open = [&](CElement* e) {
        const ModelRect r = e->GetParam(0)->GetTextRect();
        Click(Screen(r.x + r.width / 2, r.y + r.height / 2));
        return C()->GetInPlaceEdit();
    };
    // Undo replaces the rung that holds the operand being edited.
    C()->SetCurrentElement(At(0, 0, 1));
    C()->Editor().InsertRowsColumnsRungs(InsertObject::Rows, 1, 1);
    Layout();
    CLadderInPlaceEdit* edit = open(At(0, 0, 0));
    ASSERT_TRUE(edit->IsShown());
    edit->ChangeValue("M1.1");
    block->Undo(); // the model alone, as another window would
    edit->Commit();
    EXPECT_FALSE(edit->IsShown());
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"K F F O"}));
    wxString text;
    At(0, 0, 0)->GetParamText(0, text);
    EXPECT_EQ(text, "I0.0");

    // The rung deleted while editing.
    Layout();
    edit = open(At(1, 0, 2));
    ASSERT_TRUE(edit->IsShown());
    const size_t steps = block->UndoSteps().size();
    List().DeleteRung(List().GetRung(1));
    edit->ChangeValue("Q7.7");
    edit->Commit();
    EXPECT_EQ(block->UndoSteps().size(), steps);

    // The canvas swapped for the monitor canvas while editing.
    Layout();
    edit = open(At(0, 0, 0));
    ASSERT_TRUE(edit->IsShown());
    edit->ChangeValue("M2.2");
    panel->ViewHint(11);
    guitest::Yield(60);
    At(0, 0, 0)->GetParamText(0, text);
    EXPECT_EQ(text, "I0.0");
    panel->ViewHint(12);
    guitest::Yield(60);
}

TEST_F(CanvasEditing, PopupMenus)
{
    std::unique_ptr<wxMenu> none(C()->BuildPopupMenu(0, nullptr));
    EXPECT_EQ(none, nullptr);
    CRung* rung = List().GetRung(1);
    std::unique_ptr<wxMenu> head(C()->BuildPopupMenu(CanvasRegion::RungHead, rung));
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->FindItem(LadderCommand::Undo)->IsEnabled());
    EXPECT_FALSE(head->FindItem(LadderCommand::InsertRow)->IsEnabled());
    EXPECT_EQ(head->FindItem(LadderCommand::StatusChart), nullptr);
    // The properties item has its own command, not the About id.
    EXPECT_NE(head->FindItem(LadderCommand::ElementProperties), nullptr);
    EXPECT_EQ(head->FindItem(wxID_ABOUT), nullptr);
    EXPECT_EQ(head->FindItem(LadderCommand::DeleteBlock)->GetItemLabelText(),
              wxString::FromUTF8("Delete删除 ") + block->GetName() + "(" + block->GetShortName() + ")");

    // A selected rung keeps its selection on a right click and offers the
    // status chart, disabled.
    C()->Editor().SelectRung(rung);
    Layout();
    const int y = rung->GetTop() + rung->GetHeight() / 2;
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.SetPosition(C()->CalcScrolledPosition(wxPoint(5, y)));
    right.SetEventObject(C());
    C()->ProcessWindowEvent(right);
    EXPECT_TRUE(rung->IsSelected());
    EXPECT_EQ(block->SelectedRungs().size(), 1u);
    std::unique_ptr<wxMenu> selected(C()->BuildPopupMenu(129, rung));
    wxMenuItem* chart = selected->FindItem(LadderCommand::StatusChart);
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->IsEnabled());
    EXPECT_EQ(chart->GetItemLabelText(), wxString::FromUTF8("Creat Status Chart 创建监控表"));

    // Popup commands: a row inserted after the cursor, the properties item
    // reaches the properties edit.
    C()->Editor().ClearRungSelection(false);
    C()->SetCurrentElement(At(0, 0, 1));
    wxCommandEvent insert(wxEVT_MENU, LadderCommand::InsertRow);
    C()->ProcessWindowEvent(insert);
    EXPECT_EQ(List().GetRung(0)->GetRowCount(), 2);
    struct Props : RecordingDialogs {
        int edits = 0;
        ElementEditResult EditElement(wxWindow*, CElement&, const wxPoint&) override
        {
            ++edits;
            return {};
        }
    } props;
    C()->SetDialogs(&props);
    C()->SetCurrentElement(At(0, 0, 0));
    wxCommandEvent properties(wxEVT_MENU, LadderCommand::ElementProperties);
    C()->ProcessWindowEvent(properties);
    EXPECT_EQ(props.edits, 1);
    C()->SetDialogs(&dialogs);
}

TEST_F(CanvasEditing, PickerCommandsOpenTheirPages)
{
    C()->SetCurrentElement(At(0, 0, 1));
    for (int id : {LadderCommand::PickContact, LadderCommand::PickCoil, LadderCommand::PickBox}) {
        wxCommandEvent command(wxEVT_MENU, id);
        panel->ProcessWindowEvent(command);
    }
    EXPECT_EQ(dialogs.pages, (std::vector<int>{PickerPage::Contacts, PickerPage::Coils, PickerPage::Boxes}));
    C()->SetDialogs(nullptr);

    // The real picker, opened on the coil page and cancelled.
    int page = -1;
    wxTheApp->CallAfter([&] {
        guitest::Yield(100);
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<CInsNavigateDlg*>(w); d && d->IsModal()) {
                page = d->GetNotebook()->GetSelection();
                d->EndModal(wxID_CANCEL);
            }
    });
    wxCommandEvent coil(wxEVT_MENU, LadderCommand::PickCoil);
    panel->ProcessWindowEvent(coil);
    EXPECT_EQ(page, PickerPage::Coils);
    EXPECT_EQ(Picture(0), (std::vector<std::string>{"K F F O"}));
}

namespace {

// A decoder of the rung clipboard format, written from the stream's rung
// record: count, then per rung the format word, column and row counts, the
// rung word, 8 bytes per column, rows of elements, the head element and the
// comment. Operand counts of the types used here are given to it.
const char* kRungDecoder = R"PY(
import struct, sys
data = sys.stdin.buffer.read()
ops = {0: 0, 1: 0, 17: 0, 20: 1, 55: 1, 61: 0}
pos = 0
def u32():
    global pos
    v = struct.unpack_from('<I', data, pos)[0]; pos += 4; return v
def text():
    global pos
    n = u32(); s = data[pos:pos + n]; pos += n
    if len(s) != n: raise ValueError('short text')
    return s.decode('cp936')
def element():
    global pos
    t = struct.unpack_from('>H', data, pos)[0]; pos += 5
    return [t] + [text() for _ in range(ops[t])]
print(data[:4].hex())
out = []
for r in range(u32()):
    fmt = struct.unpack_from('<H', data, pos)[0]; pos += 2
    cols, rows, word = u32(), u32(), u32()
    pos += 8 * cols
    cells = []
    for _ in range(rows):
        cells.append([element() for _ in range(u32())])
    head = element()
    comment = text()
    out.append('%d:%dx%d:%s:%s' % (fmt, rows, cols, ' '.join(str(c[0]) for c in cells[0]),
                                  ','.join(c[1] for row in cells for c in row if len(c) > 1)))
print('|'.join(out))
print('end' if pos == len(data) else 'left %d' % (len(data) - pos))
)PY";

std::string WriteTemp(const std::string& bytes, const char* name)
{
    const std::string path = testutil::BuildDir() + "/" + name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST_F(CanvasEditing, RungsOnTheSystemClipboard)
{
    C()->SetFocusIgnoringChildren();
    C()->Editor().SelectRung(List().GetRung(0));
    C()->Editor().SelectRung(List().GetRung(2));
    ASSERT_TRUE(C()->Copy());
    const std::string script = WriteTemp(kRungDecoder, "rung_decoder.py");
    std::string out;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t " +
                                      std::string(LadderClipboard_FormatName(RungClipFormat).utf8_str()) + " -o | " +
                                      testutil::Python() + " " + script,
                                  &out),
              0);
    EXPECT_EQ(out, "02000000\n4:1x4:20 0 0 55:I0.0,Q0.0|4:1x4:0 0 0 61:\nend\n");

    // The bytes are those of the two rung records.
    ByteWriter expected;
    expected.u32le(2);
    List().GetRung(0)->Save(expected);
    List().GetRung(2)->Save(expected);
    std::string hex;
    ASSERT_EQ(guitest::RunPumping("xclip -selection clipboard -t KavelStudio.Format33 -o | od -An -tx1 -v | tr -d ' \\n'",
                                  &hex),
              0);
    std::string want;
    for (unsigned char c : expected.buffer()) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", c);
        want += b;
    }
    EXPECT_EQ(hex, want);

    // Pasted back in front of rung 2: one undo removes both.
    C()->Editor().ClearRungSelection(false);
    C()->SetCurrentElement(At(1, 0, 0));
    const std::string before = Bytes();
    C()->Paste();
    EXPECT_EQ(List().GetRungCount(), 6);
    EXPECT_EQ(Picture(1), (std::vector<std::string>{"K F F O"}));
    EXPECT_EQ(Picture(2), (std::vector<std::string>{"F F F N"}));
    C()->Undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(CanvasEditing, DamagedClipboardDataIsRefused)
{
    ByteWriter good;
    good.u32le(1);
    List().GetRung(1)->Save(good);
    const std::string blob = good.buffer();
    ByteWriter huge;
    huge.u32le(1000000);
    huge.bytes(blob.data() + 4, blob.size() - 4);
    std::mt19937 random(7);
    std::string noise(300, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string badElement("\x00\xFA\x00\x00\x00", 5);
    struct Case {
        const char* name;
        int format;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"truncated", RungClipFormat, blob.substr(0, blob.size() - 3)},
        {"count of a million", RungClipFormat, huge.buffer()},
        {"random bytes", RungClipFormat, noise},
        {"element type 250", ElementClipFormat, badElement},
        {"random element", ElementClipFormat, noise.substr(0, 40)},
        {"no bytes", RungClipFormat, ""},
    };
    C()->SetCurrentElement(At(2, 0, 1));
    const std::string before = Bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(guitest::PutOnClipboard(c.bytes, LadderClipboard_FormatName(c.format).utf8_string()));
        C()->Paste();
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(block->UndoSteps().size(), 0u);
    }

    // Truncations and bit flips of a real blob: never a crash, and whatever
    // was pasted undoes to the block as it was.
    for (int i = 0; i < 24; ++i) {
        std::string bytes = blob;
        if (i % 2)
            bytes.resize(1 + random() % (bytes.size() - 1));
        else
            bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
        ASSERT_TRUE(guitest::PutOnClipboard(bytes, "KavelStudio.Format33"));
        C()->SetCurrentElement(At(2, 0, 1));
        C()->Paste();
        while (!block->UndoSteps().empty())
            C()->Undo();
        EXPECT_EQ(Bytes(), before) << i;
    }
}
