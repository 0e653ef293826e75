/*
 * Keeps small tool images as XPM pictures in the program's own data and turns one into a wxBitmap
 * when it is asked for by number. Each picture is an array of strings: a header with width,
 * height, colour count and characters per pixel, then one string per colour, then one string per
 * pixel row. A pointer table puts the pictures in index order, and the lookup function checks the
 * number against the table size before it reads the table. The arrays are constant, so calls share
 * no changing state.
 */
#include "ladder/gui/LadderToolBitmap.h"

namespace {

// 0: copy (two overlapping pages)
const char* const kTool0[] = {
    "16 15 4 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "b c #2060C0",
    "kkkkkkk.........",
    "kwwwwwk.........",
    "kwbbbwk.........",
    "kwwwwwkkkkkkk...",
    "kwbbbwkwwwwwkk..",
    "kwwwwwkwbbbwkwk.",
    "kwbbbwkwwwwwkkkk",
    "kwwwwwkwbbbbbwwk",
    "kkkkkkkwwwwwwwwk",
    ".......wbbbbbbwk",
    ".......kwwwwwwwk",
    ".......kwbbbbbwk",
    ".......kwwwwwwwk",
    ".......kkkkkkkkk",
    "................"
};

// 1: open (folder)
const char* const kTool1[] = {
    "16 15 4 1",
    ". c None",
    "k c #000000",
    "y c #F0C040",
    "o c #C08020",
    "................",
    "................",
    "..kkkk..........",
    ".kyyyyk.........",
    "kyyyyyykkkkkkk..",
    "kyyyyyyyyyyyyk..",
    "kyyykkkkkkkkkkkk",
    "kyyko.oooooooook",
    "kyyko.ooooooook.",
    "kykoooooooooook.",
    "kykooooooooook..",
    "kkoooooooooook..",
    "kkkkkkkkkkkkk...",
    "................",
    "................"
};

// 2: save (disk)
const char* const kTool2[] = {
    "16 15 5 1",
    ". c None",
    "k c #000000",
    "b c #3050A0",
    "w c #FFFFFF",
    "g c #C0C0C0",
    "kkkkkkkkkkkkkkk.",
    "kbkwwwwwwwwwkbk.",
    "kbkwwwwwwwwwkbk.",
    "kbkwwwwwwwwwkbk.",
    "kbkwwwwwwwwwkbk.",
    "kbkwwwwwwwwwkbk.",
    "kbbkkkkkkkkkbbk.",
    "kbbbbbbbbbbbbbk.",
    "kbbkkkkkkkkkbbk.",
    "kbbkggggkggkbbk.",
    "kbbkggggkggkbbk.",
    "kbbkggggkggkbbk.",
    ".kbkkkkkkkkkbbk.",
    "..kkkkkkkkkkkkk.",
    "................"
};

// 3: cut (scissors)
const char* const kTool3[] = {
    "16 15 3 1",
    ". c None",
    "k c #000000",
    "r c #C02020",
    "...k.......k....",
    "...k.......k....",
    "...kk.....kk....",
    "....k.....k.....",
    "....kk...kk.....",
    ".....k...k......",
    ".....kk.kk......",
    "......kkk.......",
    "......rkr.......",
    "....rrr.rrr.....",
    "...r..r.r..r....",
    "...r..r.r..r....",
    "...r..r.r..r....",
    "....rr...rr.....",
    "................"
};

// 4: copy (second drawing)
const char* const kTool4[] = {
    "16 15 4 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "g c #808080",
    "................",
    ".kkkkkkkk.......",
    ".kwwwwwwk.......",
    ".kwggggwk.......",
    ".kwwwwwwk.......",
    ".kwggggwkkkkkkk.",
    ".kwwwwwwkwwwwwk.",
    ".kwggggwkggggwk.",
    ".kwwwwwwkwwwwwk.",
    ".kkkkkkkkggggwk.",
    "........kwwwwwk.",
    "........kggggwk.",
    "........kwwwwwk.",
    "........kkkkkkk.",
    "................"
};

// 5: paste (clipboard)
const char* const kTool5[] = {
    "16 15 5 1",
    ". c None",
    "k c #000000",
    "o c #A06020",
    "g c #C0C0C0",
    "w c #FFFFFF",
    ".....kkkk.......",
    "..kkkgggkkkk....",
    ".koookkkkoook...",
    ".kooooooooook...",
    ".kooooooooook...",
    ".kooookkkkkkkkk.",
    ".kooookwwwwwwwk.",
    ".kooookwkkkkkwk.",
    ".kooookwwwwwwwk.",
    ".kooookwkkkkkwk.",
    ".kooookwwwwwwwk.",
    ".kooookwkkkwwwk.",
    "..kkkkkwwwwwwwk.",
    "......kkkkkkkkk.",
    "................"
};

// 6: properties (page with a note)
const char* const kTool6[] = {
    "16 15 5 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "g c #808080",
    "y c #FFE060",
    "..kkkkkkkk......",
    "..kwwwwwwkk.....",
    "..kwggggwkwk....",
    "..kwwwwwwkkkk...",
    "..kwgggggggwk...",
    "..kwwwwwwwwwk...",
    "..kwgggggkkkkkkk",
    "..kwwwwwwkyyyyyk",
    "..kwgggggkykkkyk",
    "..kwwwwwwkyyyyyk",
    "..kwgggggkykkyyk",
    "..kwwwwwwkyyyyyk",
    "..kkkkkkkkkkkkkk",
    "................",
    "................"
};

// 7: print (printer)
const char* const kTool7[] = {
    "16 15 6 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "g c #A0A0A0",
    "d c #606060",
    "c c #20C020",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwkkkkwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kggggggggggggk.",
    ".kggggggggggcgk.",
    ".kggggggggggggk.",
    ".kddddddddddddk.",
    ".kdkkkkkkkkkkdk.",
    ".kdkwwwwwwwwkdk.",
    "..kkwwwwwwwwkk..",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
    "................"
};

// 8: help (question mark)
const char* const kTool8[] = {
    "16 15 3 1",
    ". c None",
    "b c #2050C0",
    "k c #000000",
    ".....bbbbbb.....",
    "....bbbbbbbb....",
    "...bbb....bbb...",
    "...bbb....bbb...",
    "..........bbb...",
    ".........bbb....",
    "........bbb.....",
    ".......bbb......",
    "......bbb.......",
    "......bbb.......",
    "................",
    "......bbb.......",
    "......bbb.......",
    "................",
    "................"
};

// 9: ladder (two rails with contacts)
const char* const kTool9[] = {
    "16 15 4 1",
    ". c None",
    "k c #000000",
    "b c #2050C0",
    "r c #C02020",
    "k..............k",
    "k..............k",
    "k...b....b.....k",
    "kkkkbkkkkbkkkkkk",
    "k...b....b.....k",
    "k..............k",
    "k..............k",
    "k..............k",
    "k...b.r.....r..k",
    "kkkkbkrkkkkkrkkk",
    "k...b.r.....r..k",
    "k..............k",
    "k..............k",
    "k..............k",
    "k..............k"
};

// 10: list (page of text lines)
const char* const kTool10[] = {
    "16 15 5 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "b c #2050C0",
    "g c #808080",
    "..kkkkkkkkkkk...",
    "..kwwwwwwwwwk...",
    "..kwbbwggggwk...",
    "..kwwwwwwwwwk...",
    "..kwbbwgggwwk...",
    "..kwwwwwwwwwk...",
    "..kwbbwggggwk...",
    "..kwwwwwwwwwk...",
    "..kwbbwggwwwk...",
    "..kwwwwwwwwwk...",
    "..kwbbwggggwk...",
    "..kwwwwwwwwwk...",
    "..kwwwwwwwwwk...",
    "..kkkkkkkkkkk...",
    "................"
};

// 11: wiring diagram with a gear
const char* const kTool11[] = {
    "16 15 5 1",
    ". c None",
    "k c #000000",
    "b c #2050C0",
    "g c #808080",
    "d c #404040",
    "bbbbbbb.........",
    "b.....b.........",
    "b.kkk.bbbbbbb...",
    "b.....b.....b...",
    "bbbbbbb.....b...",
    "...b........b...",
    "...b.....g.g.g..",
    "...b....ggggggg.",
    "...b.....ggdgg..",
    "...bbbb.gggdggg.",
    "......b..ggdgg..",
    "......b.ggggggg.",
    "......b..g.g.g..",
    "......b.........",
    "......bbbbbbb..."
};

// A picture's place in this table is its public index, so a new one goes at the end, with
// LadderToolBitmap_Count raised by one. An extra entry without that does not compile, but a raised
// count without an entry leaves a null pointer that the range check in GetLadderToolBitmap lets
// through. Inside a picture the header has to agree with the strings after it: kTool7 begins "16
// 15 6 1", so it holds 1 + 6 + 15 = 22 strings, while kTool8 with three colours holds 19. The XPM
// reader gets no array length and relies on those numbers.
const char* const* const kTools[LadderToolBitmap_Count] = {
    kTool0, kTool1, kTool2, kTool3, kTool4, kTool5, kTool6, kTool7, kTool8, kTool9, kTool10, kTool11,
};

} // namespace

// Builds a new bitmap from the picture on each valid call; nothing is cached here, so a caller
// that draws often can keep the result. The character '.' is mapped to None in all twelve
// pictures, and those pixels are the transparent ones.
wxBitmap GetLadderToolBitmap(int index)
{
    // Both ends are tested because the index is signed: -1 and 12 get the empty bitmap, while 0
    // and 11 are the first and last values that reach the table. A caller can tell the empty
    // bitmap by IsOk() returning false.
    if (index < 0 || index >= LadderToolBitmap_Count)
        return wxBitmap();
    // The entry is a pointer to an array of strings, which selects the wxBitmap constructor for
    // XPM data rather than the one that takes a file name. Index 4 reaches kTool4, the second copy
    // drawing, and not kTool0.
    return wxBitmap(kTools[index]);
}
