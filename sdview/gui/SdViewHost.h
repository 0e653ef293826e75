// The host of KavelSdView: messages in message boxes over the active window.
#pragma once

#include "support/host/Host.h"

class SdViewHost : public IHost
{
public:
    void OutputLine(const wxString& line) override;
    int Message(const wxString& text, const wxString& caption, int style) override;
    bool Progress(int percent, const wxString& text, const wxString& title) override;
    void Busy(bool on, const wxString& text) override;
};
