// One cell of a rung: a structural cell (empty, wire, the cells below a box
// that spans rows, the rung head) or an instruction with its operands.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "ladder/model/rungs/CrossRefEntry.h"
#include "ladder/model/rungs/ElementPosition.h"
#include "ladder/model/rungs/ElementState.h"
#include "ladder/model/layout/ModelRect.h"

class ByteReader;
class ByteWriter;
class CElementParam;
class CLadderViewStyle;
class CLadderRowLayout;
class ILadderMetrics;
class ILadderTextMeasure;
class CProgramBlock;
class CRung;
class CRungRow;
class wxDC;

// Which part of a cell a point is on (hit tests and drop hints).
namespace HitPart {
enum : int {
    None = 0,
    Cell = 1,  // place into the cell itself
    Left = 2,  // insert to the left
    Right = 3, // insert to the right
    Above = 4, // insert above
    Below = 5, // insert below
    Wire = 6,  // the cell's left vertical link (only in the wire hit)
};
}

// Vertical link bits of a cell's left edge.
namespace ElemLink {
enum : int {
    Down = 1, // from the middle of the left edge down to the row below
    Up = 2,   // from the row above down to the middle of the left edge
    Rail = 3, // both: the left power rail, or a wire passing through
};
}

class CElement
{
public:
    // A FREE cell that belongs to no row yet (Init places it).
    CElement();
    // The head cell of a rung (RUNLABLE, no row).
    explicit CElement(CRung* rung);
    virtual ~CElement();

    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

    // (Re)initialises the cell with a type, row, column record and link bits; the
    // rung is taken from the row and the operands are rebuilt.
    void Init(int type, CRungRow* row, CLadderRowLayout* column, int flags);
    // Copies type, links, extra word, row, rung, column and width of `other`, and
    // its operands (parsed again); transient states start cleared.
    void CopyConstruct(const CElement& other);
    // Clears the hover, drop, hot and marked states and the own width.
    void ResetStates();

    // Operands.
    // One new operand per operand slot of the type, with the kind's default text.
    void CreateParams();
    // New operands for the type, taking the texts of `other`'s operands.
    void CopyParams(const CElement* other);
    bool GetParamText(int index, wxString& text) const;
    // Sets and parses one operand; an index out of range changes nothing.
    void SetParamText(int index, const wxString& text);
    int GetParamCount() const { return static_cast<int>(params_.size()); }
    CElementParam* GetParam(int index) const;
    // Re-checks the instruction and every operand against the current model.
    void Reparse();

    // Project stream record: type (big-endian u16), link bits, extra word
    // (big-endian u16), then one text per operand slot of the type. Load fails
    // for an unknown type and for a missing operand text.
    bool Save(ByteWriter& out) const;
    bool Load(ByteReader& in);

    // Navigation (null or false where there is no such cell).
    CRung* GetRung() const { return rung_; }
    CRungRow* GetParentRow() const { return row_; }
    // Index of the row in its rung (0 without row).
    int GetRow() const;
    // Index of the cell in its row (-1 without row).
    int GetColumn() const;
    bool IsFirstInRow() const;
    bool IsLastInRow() const;
    CElement* LastInRow() const;
    // The cell before or after `current` in this cell's row; going forwards,
    // *atEnd becomes true when the returned cell ends the row.
    CElement* NextInRow(const CElement* current, bool* atEnd, bool backwards) const;
    // The cell in the same column of the row above (up) or below.
    CElement* NeighbourInColumn(bool up) const;
    // The type is a box that spans several rows.
    bool IsBox() const;

    // Box cells.
    // Puts the instruction `src` into `dst`: type and operand texts; a box that
    // spans rows placed at the end of a row claims the cells below it.
    static void PlaceBox(CElement* dst, const CElement* src);
    // Turns the PIN and BODY cells below a multi-row box into FREE cells.
    void ReleaseBoxCells();
    // Turns the cell into a FREE cell; the vertical links stay.
    void Clear();
    // For a PIN or BODY cell the box above it (null when there is none); any
    // other cell itself.
    static CElement* FindBoxOwner(CElement* cell);
    // Sets the hot state, for a multi-row box also on its PIN cells.
    void SetCellState(bool hot);

    // Whether a wire can run from this cell to the end of its row; with fill the
    // cells up to the output column become HLINE (the cell itself when it is last).
    bool IsRowFreeAfter(bool fill);

    // Operand collections.
    // Appends every valid, non-constant operand text not yet in `texts`.
    void CollectOperandTexts(wxArrayString& texts) const;
    // Appends an entry for every operand whose text equals `name` ignoring case.
    void AddCrossRefEntries(std::vector<CCrossRefEntry>& list, const wxString& name, CProgramBlock* block,
                            int row, int column);
    // Registers every non-constant operand with the cross reference.
    void RegisterCrossRefs(ICrossRefSink& table, int row, int column, CProgramBlock* block);

    // Geometry (ElementGeometry.cpp).
    // Sets the column width the element's class needs: coils and boxes force
    // their width, contacts only widen; with symbol display on, the width grows
    // for the symbol names. Always false.
    bool UpdateWidth(const ILadderMetrics& metrics, const ILadderTextMeasure& measure);
    bool UpdateWidth();
    void FitOperandWidth(const ILadderMetrics& metrics, const ILadderTextMeasure& measure);
    void FitBoxOperandWidth(const ILadderMetrics& metrics, const ILadderTextMeasure& measure);
    void FitMultiRowWidth(const ILadderMetrics& metrics, const ILadderTextMeasure& measure);
    // The edge band of the cell (HitPart) a point inside the cell is in.
    int HitTestPart(ModelPoint p, const ILadderMetrics& metrics) const;
    int HitTestPart(ModelPoint p) const;
    // The edge band of a point, stored as the hover part (TrackHover) or the
    // drop part (TrackHover2); returned.
    int TrackHover(int x, int y);
    int TrackHover2(int x, int y);
    // The first operand whose text rectangle holds the point; null when none.
    CElementParam* HitTestParam(ModelPoint p) const;
    // The cell whose left link zone (or whole body) holds the point: `element`,
    // or a PIN cell below it when it is a multi-row box. The hit cell's wire
    // hit becomes HitPart::Wire. Null when nothing is hit.
    static CElement* HitTestWire(ModelPoint p, CElement* element, bool wholeBody, const ILadderMetrics& metrics);
    static CElement* HitTestWire(ModelPoint p, CElement* element, bool wholeBody);

    // Drawing on a device context with a display style; the ladder editor's
    // display library defines these. Draw returns true when it widened the
    // column or the row's symbol band (the body is then not drawn and the
    // caller lays the rung out again); plain skips the edit decorations.
    bool Draw(wxDC& dc, CLadderViewStyle& style, bool plain);
    void DrawNetworkHead(wxDC& dc, CLadderViewStyle& style);
    void DrawWires(wxDC& dc, CLadderViewStyle& style, bool highlighted);
    void DrawNetIds(wxDC& dc, CLadderViewStyle& style);
    bool DrawContact(wxDC& dc, CLadderViewStyle& style);
    bool DrawCoil(wxDC& dc, CLadderViewStyle& style);
    bool DrawBox(wxDC& dc, CLadderViewStyle& style);
    bool DrawMultiRowBox(wxDC& dc, CLadderViewStyle& style);
    bool DrawSingleOperand(wxDC& dc, CLadderViewStyle& style, bool highlight);
    bool DrawOperands(wxDC& dc, CLadderViewStyle& style);
    bool DrawSymbolNames(wxDC& dc, CLadderViewStyle& style);
    void DrawHoverPart(wxDC& dc, CLadderViewStyle& style);
    void DrawDropHint(wxDC& dc, CLadderViewStyle& style);
    void DrawOperandFrames(wxDC& dc, CLadderViewStyle& style);
    void DrawCorners(wxDC& dc, CLadderViewStyle& style);
    void DrawFrame(wxDC& dc, CLadderViewStyle& style, bool error);

    // Fields.
    int GetType() const { return type_; }
    // Sets the type alone; the caller rebuilds the operands (CreateParams).
    void SetType(int type) { type_ = type; }
    int GetFlags() const { return flags_; }
    void SetFlags(int flags) { flags_ = flags; }
    int GetExtra() const { return extra_; }
    void SetExtra(int extra) { extra_ = extra; }
    CElement* GetBoxOwner() const { return boxOwner_; }
    void SetBoxOwner(CElement* box) { boxOwner_ = box; }
    bool IsInstEnabled() const { return instEnabled_; }
    void SetInstEnabled(bool enabled) { instEnabled_ = enabled; }
    CElementPostion& GetPosition() { return position_; }
    const CElementPostion& GetPosition() const { return position_; }
    // Net ids and monitor bytes (cleared by Init).
    CElementState& GetState() { return state_; }
    const CElementState& GetState() const { return state_; }

    // Transient states of the canvases.
    bool GetShowHoverPart() const { return showHoverPart_; }
    void SetShowHoverPart(bool show) { showHoverPart_ = show; }
    int GetHoverPart() const { return hoverPart_; }
    void SetHoverPart(int part) { hoverPart_ = part; }
    int GetDropPart() const { return dropPart_; }
    void SetDropPart(int part) { dropPart_ = part; }
    int GetWireHit() const { return wireHit_; }
    void SetWireHit(int hit) { wireHit_ = hit; }
    bool IsHot() const { return hot_; }
    void SetMarked(bool marked) { marked_ = marked; }
    bool IsMarked() const { return marked_; }

private:
    void DeleteParams();
    // Changes a structural cell's type in place, keeping its links.
    void BecomeCell(int type);

    CElementPostion position_;
    CElement* boxOwner_ = nullptr;
    CElementState state_;
    bool showHoverPart_ = false;
    int hoverPart_ = 0;
    bool marked_ = false;
    int dropPart_ = 0;
    int wireHit_ = 0;
    bool hot_ = false;
    std::vector<CElementParam*> params_;
    int type_ = 0;
    int flags_ = 0;
    int extra_ = 0;
    CRungRow* row_ = nullptr;
    CRung* rung_ = nullptr;
    bool instEnabled_ = true;
};
