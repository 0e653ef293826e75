// The built-in picture sets, as XPM rows addressed by number. A number outside
// a set gives null.
#pragma once

// Menu, toolbar, tree, tab and grid pictures, 1 to 110: mostly 16 x 16;
// 61-64, 68-70, 72-78 and 109 are 16 x 15, 65-67 are 12 x 11, 71 is 32 x 32.
const char* const* myXpm_Main(int n);
// The copy and paste pictures of the main set.
enum {
    MainImage_Copy = 61,
    MainImage_Paste = 72,
};

// The status indicator frames, 0 to 4 (96 x 96): two screens joined by cables.
const char* const* myXpm_ButtonBar(int n);

// The valid (0, a green tick) and invalid (1, a red cross) marks, 96 x 96.
const char* const* myXpm_TwoState(int n);

// The configuration page and category pictures, 0 to 18 (96 x 96); 18 is the
// system block.
const char* const* myXpm_ConfigPages(int n);

// The monitor page pictures, 0 to 16 (96 x 96): state symbols 0-12, mode 13,
// colours 14, start 15, stop 16.
const char* const* myXpm_Monitor(int n);

// The project lock pictures and the password entry marks.
enum {
    PasswordImage_Lock = 0,   // a padlock, 96 x 96
    PasswordImage_Unlock = 1, // a key in black on white, 96 x 96
    PasswordImage_Tick = 2,   // the accepted mark, 12 x 11
    PasswordImage_Cross = 3,  // the refused mark, 12 x 11
};
const char* const* myXpm_Password(int n);

// Device pixels of `dip` device-independent pixels on a display of `dpi` dots
// per inch (96 is one to one).
inline int ImageDip_ToPixels(int dip, int dpi)
{
    return dip * dpi / 96;
}
