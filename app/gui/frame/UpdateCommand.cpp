#include "app/gui/frame/UpdateCommand.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <wx/log.h>
#include <wx/progdlg.h>

#include "app/InstallPoints.h"
#include "app/shell/UpdateCheck.h"

namespace {

wxProgressDialog* g_dialog = nullptr;

// Lines to the log (the output pane); the dialog modal for the whole
// application while a file downloads, hiding itself at its range.
class DialogReport : public IUpdateReport
{
public:
    void Line(const wxString& text) override { wxLogInfo("%s", text); }
    void ProgressOpen() override
    {
        dialog_ = std::make_unique<wxProgressDialog>("Downloading...", "Please wait while your file downloads.", 100,
                                                     nullptr, wxPD_APP_MODAL | wxPD_AUTO_HIDE);
        range_ = 100;
        g_dialog = dialog_.get();
    }
    void ProgressRange(long long range) override
    {
        // No announced length (or none the dialog can hold) keeps 100.
        if (!dialog_ || range <= 0 || range > INT_MAX)
            return;
        range_ = static_cast<int>(range);
        dialog_->SetRange(range_);
    }
    void ProgressValue(long long value) override
    {
        if (!dialog_)
            return;
        dialog_->Update(static_cast<int>(std::min<long long>(value < 0 ? 0 : value, range_)));
    }
    void ProgressClose() override
    {
        g_dialog = nullptr;
        dialog_.reset();
    }

private:
    std::unique_ptr<wxProgressDialog> dialog_;
    int range_ = 100;
};

} // namespace

void RunUpdateCommand()
{
    DialogReport report;
    IUpdateReport* old = InstallUpdateReport(&report);
    AppUpdata_Start();
    InstallUpdateReport(old);
}

wxProgressDialog* UpdateCommand_ProgressDialog()
{
    return g_dialog;
}
