// The configuration page of one serial channel: the port's line choices, the
// protocol choicebook of the protocols the model offers on the channel, load,
// apply, the gateway-table veto and copy and paste of the whole channel.
#pragma once

#include "config/channels/UartForms.h"
#include "config/channels/gui/ChnPage.h"

class _WidgetsPage;
class wxChoice;

namespace UartPageId {
enum : int { Baud = 10002, DataBits = 10005, Parity = 10007, StopBits = 10008 };
}

class chnuart : public ChnPage
{
public:
    chnuart(wxWindow* parent, int id, int32_t blockId, int32_t param);
    static _WidgetsPage* CreatePage(wxWindow* parent, int32_t id, int32_t blockId, int32_t param);

    void CreateControls() override;
    bool _Copy() override { return CopyChannel(); }
    bool _Paste() override { return PasteChannel(); }
    bool CanPaste() override { return ClipboardOffersChannel(); }

    // The form the controls of the page of `code` show, and the reverse.
    UartChnForm ReadForm(uint8_t code) const;
    void WriteForm(uint8_t code, const UartChnForm& form);
    // The four line choices as selections (-1 none), and the reverse.
    UartLine ReadLine() const;
    void WriteLine(const UartLine& line);
    wxString HeaderText() const;
    // The GPRS page's label: the text's length and the bytes left.
    void RefreshGprsLength(bool translated = true);
    // The "ISP..." save of the GPRS text into `path`; false (with a message
    // naming the file) when it cannot be written.
    bool SaveGprsText(const wxString& path);

protected:
    void LoadChannel(const ChnBlockSet& set) override;
    bool SaveChannel(ProtocolPanel* page, ChnBlockSet& set) override;
    void PrepareApply() override;
    void TextEdited() override;

private:
    void OnBtnIspGprsClick(wxCommandEvent& event);
    uint8_t SelectedCode() const;

    wxChoice* baud_ = nullptr;
    wxChoice* dataBits_ = nullptr;
    wxChoice* parity_ = nullptr;
    wxChoice* stopBits_ = nullptr;
};
