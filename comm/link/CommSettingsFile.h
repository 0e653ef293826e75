// The link settings in the run settings file: the "/commSel/" keys of the one
// link's settings record, the cloud relay's user name, and the recently used
// TCP hosts under "/commSet/".
#pragma once

class wxConfigBase;

// Fills the link's settings record, the cloud user name and the recent host
// list from the open run settings. A missing key or one that is not a number
// gives its default; a number outside its field's range, or a text that does
// not fit its field, falls back to the default with a line in the output pane.
void LoadCommSettings(wxConfigBase& config);
// Writes the same keys back; host keys beyond the list's count are removed.
void SaveCommSettings(wxConfigBase& config);
