// The rules of the publish command edit dialog without windows: the tag text
// against the tag list's names both ways, the text stored by OK, and the JSON
// preview of a command.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

// The rows a tag text checks and the names no row holds.
struct MqttTagChecks {
    std::vector<bool> checked;
    wxString undefined; // joined by ", "
    wxString message;   // "Tags Not Define: ..." or empty
};
// Names match row labels ignoring case; each name checks the first row it matches.
MqttTagChecks MqttCmd_ChecksOfText(const wxString& text, const wxArrayString& rowLabels);
// The checked rows' labels in row order, then the undefined names.
wxString MqttCmd_TextOfChecks(const wxArrayString& rowLabels, const std::vector<bool>& checked,
                              const wxString& undefined);
// The names trimmed, empty ones and line ends dropped, joined by ",".
wxString MqttCmd_NormalisedTags(const wxString& text);

// The preview of the command's JSON: the values of the tags in tag-data mode,
// else their templates; wrapped in {"<name>":...} when `name` is not empty (the
// name escaped). A preview past 32,767 bytes gives false and a message instead.
bool MqttCmd_JsonPreview(const wxString& tags, const wxString& name, const uint8_t* hash, bool tagDataMode,
                         wxString& json);
