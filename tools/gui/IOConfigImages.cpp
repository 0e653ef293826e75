// The tool's own pictures: seven 16 x 15 toolbar tools and the 32 x 32 window icon.
#include "tools/gui/IOConfigImages.h"

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace {

// The header string gives width, height, number of colours and characters per pixel, so "16 15 3
// 1" must be followed by 3 colour lines and 15 rows of 16 characters, 19 strings in all. The XPM
// reader goes by these numbers and is given no array length, so a row or colour added or removed
// needs the header changed with it.
const char* const NewXpm[] = {
    "16 15 3 1",
    ". c None",
    "k c #000000",
    "w c #FFFFFF",
    "...kkkkkkkk.....",
    "...kwwwwwwkk....",
    "...kwwwwwwkwk...",
    "...kwwwwwwkkkk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "...kkkkkkkkkkk..",
    "................"
};

// Key letters belong to one picture only, so the same letter may stand for another colour
// elsewhere. The colour None is transparent and lets the toolbar show through around the folder.
const char* const OpenXpm[] = {
    "16 15 4 1",
    ". c None",
    "k c #000000",
    "o c #D08000",
    "y c #FFD700",
    "................",
    "................",
    ".kkkk...........",
    "kyyyyk..........",
    "kyyyyykkkkkkk...",
    "kyyyyyyyyyyyk...",
    "kyyyykkkkkkkkkkk",
    "kyyykoooooooooko",
    "kyykooooooooook.",
    "kykoooooooooko..",
    "kykooooooooook..",
    "kkoooooooooko...",
    "kkkkkkkkkkkk....",
    "................",
    "................"
};

// Five colours and 15 rows make 21 strings with the header. The last row is left transparent.
const char* const SaveXpm[] = {
    "16 15 5 1",
    ". c None",
    "b c #2050C0",
    "k c #000000",
    "l c #C0C0C0",
    "w c #FFFFFF",
    ".kkkkkkkkkkkkkk.",
    ".kbbkwwwwwwkbbk.",
    ".kbbkwwwwwwkbbk.",
    ".kbbkwwwwwwkbbk.",
    ".kbbkwwwwwwkbbk.",
    ".kbbbkkkkkkbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbkkkkkkkkbbk.",
    ".kbbkllllkllbbk.",
    ".kbbkllllkllbbk.",
    ".kbbkllllkllbbk.",
    ".kbbkllllkllbbk.",
    "..kkkkkkkkkkkkk.",
    "................"
};

// Key letters are case-sensitive: G is the green fill. The plus takes 12 of the 15 rows, with one
// empty row above and two below.
const char* const AddXpm[] = {
    "16 15 3 1",
    ". c None",
    "G c #008200",
    "k c #000000",
    "................",
    "......kkkk......",
    "......kGGk......",
    "......kGGk......",
    "......kGGk......",
    "..kkkkkGGkkkkk..",
    "..kGGGGGGGGGGk..",
    "..kGGGGGGGGGGk..",
    "..kkkkkGGkkkkk..",
    "......kGGk......",
    "......kGGk......",
    "......kGGk......",
    "......kkkk......",
    "................",
    "................"
};

// The blue row between two grey ones mirrors the insert command, which puts the new device between
// existing rows.
const char* const InsertXpm[] = {
    "16 15 5 1",
    ". c None",
    "G c #008200",
    "k c #000000",
    "l c #C0C0C0",
    "s c #A8C8F0",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".kkkkkkkkkkkkkk.",
    "..G.............",
    "..GG............",
    "GGGGG..kkkkkkk..",
    "..GG...ksssssk..",
    "..G....kkkkkkk..",
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................"
};

// The pencil's black line fills the bottom row, so this picture has no empty margin below.
const char* const EditXpm[] = {
    "16 15 5 1",
    ". c None",
    "i c #FFE0C0",
    "k c #000000",
    "r c #D02020",
    "y c #FFD700",
    "...........kk...",
    "..........krrk..",
    ".........krrrk..",
    "........kyykk...",
    ".......kyyyk....",
    "......kyyyk.....",
    ".....kyyyk......",
    "....kyyyk.......",
    "...kyyyk........",
    "..kiiik.........",
    "..kiik..........",
    "..kkk...........",
    "..k.............",
    "................",
    "kkkkkkkkkkkkkkkk"
};

// With two colours the array holds 18 strings: the header, 2 colours and 15 rows.
const char* const DeleteXpm[] = {
    "16 15 2 1",
    ". c None",
    "r c #D02020",
    "................",
    "..rr.......rr...",
    "..rrr.....rrr...",
    "...rrr...rrr....",
    "....rrr.rrr.....",
    ".....rrrrr......",
    "......rrr.......",
    ".....rrrrr......",
    "....rrr.rrr.....",
    "...rrr...rrr....",
    "..rrr.....rrr...",
    "..rr.......rr...",
    "................",
    "................",
    "................"
};

// The icon uses the same text format with its own size: 1 header, 6 colours and 32 rows of 32
// characters, 39 strings. Green and red terminals frame the blue letters; the last terminal in
// each line is two pixels wide, not three, to fit the case.
const char* const IconXpm[] = {
    "32 32 6 1",
    ". c None",
    "G c #008200",
    "b c #2050C0",
    "k c #000000",
    "l c #C0C0C0",
    "r c #D02020",
    "................................",
    "................................",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kllllllllllllllllllllllllk...",
    "...kllllllllllllllllllllllllk...",
    "...kllllllllllllllllllllllllk...",
    "...kllGGGkkkGGGkkkGGGkkkGGllk...",
    "...kllGGGkkkGGGkkkGGGkkkGGllk...",
    "...kllGGGkkkGGGkkkGGGkkkGGllk...",
    "...kllGGGkkkGGGkkkGGGkkkGGllk...",
    "...kllllllllllllllllllllllllk...",
    "...kllbbbbbbllllllbbllbbbbbbk...",
    "...kllbbbbbbllllllbbllbbbbbbk...",
    "...kllllbbllllllllbbllbbllbbk...",
    "...kllllbbllllllllbbllbbllbbk...",
    "...kllllbbllllllbbllllbbllbbk...",
    "...kllllbbllllllbbllllbbllbbk...",
    "...kllllbbllllbbllllllbbllbbk...",
    "...kllllbbllllbbllllllbbllbbk...",
    "...kllbbbbbbllbbllllllbbbbbbk...",
    "...kllbbbbbbllbbllllllbbbbbbk...",
    "...kllllllllllllllllllllllllk...",
    "...kllrrrkkkrrrkkkrrrkkkrrllk...",
    "...kllrrrkkkrrrkkkrrrkkkrrllk...",
    "...kllrrrkkkrrrkkkrrrkkkrrllk...",
    "...kllrrrkkkrrrkkkrrrkkkrrllk...",
    "...kllllllllllllllllllllllllk...",
    "...kllllllllllllllllllllllllk...",
    "...kllllllllllllllllllllllllk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "................................",
    "................................"
};

} // namespace

// Builds a new bitmap from the text on each call. Only the text is static, because a wxBitmap must
// not be created before the toolkit is running.
wxBitmap IOConfigImages_Bitmap(IOConfigPicture picture)
{
    // There is no default case, so a compiler that checks enum switches can point out a new
    // picture without a case.
    switch (picture) {
    case IOConfigPicture::New:
        return wxBitmap(NewXpm);
    case IOConfigPicture::Open:
        return wxBitmap(OpenXpm);
    case IOConfigPicture::Save:
        return wxBitmap(SaveXpm);
    case IOConfigPicture::Add:
        return wxBitmap(AddXpm);
    case IOConfigPicture::Insert:
        return wxBitmap(InsertXpm);
    case IOConfigPicture::Edit:
        return wxBitmap(EditXpm);
    case IOConfigPicture::Delete:
        return wxBitmap(DeleteXpm);
    }
    // Reached only by a value outside the enumerators; the caller then gets a bitmap whose IsOk()
    // is false.
    return wxNullBitmap;
}

// Needs a running toolkit too, and makes a new icon per call.
wxIcon IOConfigImages_Icon()
{
    return wxIcon(IconXpm);
}
