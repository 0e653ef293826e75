// A host of one compile session that keeps the lines the compiler writes and
// answers every question with Ok.
#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "support/host/Host.h"

namespace codegentest {

class SessionLines : public IHost
{
public:
    void OutputLine(const wxString& line) override { lines.push_back(std::string(line.utf8_str())); }
    int Message(const wxString&, const wxString&, int) override { return Ok; }
    bool Progress(int, const wxString&, const wxString&) override { return true; }
    void Busy(bool, const wxString&) override {}
    std::vector<std::string> lines;
};

} // namespace codegentest
