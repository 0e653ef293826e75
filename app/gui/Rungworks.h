// KavelStudio's application object: its steps are those of ShellApp.h, run in
// the order the library calls the application.
#pragma once

#include <wx/app.h>

class CRungworks : public wxApp
{
public:
    CRungworks();
    ~CRungworks() override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
};

wxDECLARE_APP(CRungworks);
