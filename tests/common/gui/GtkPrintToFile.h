// The GTK print system driven from a test: print settings that send a job to
// GTK's own "Print to File" printer as a PDF file, an answer of GTK's print
// dialog that presses Print once the dialog is up, and the two together for a
// print command. The GTK calls are looked up in the running program (the
// toolkit is there under wx).
#pragma once

#include <dlfcn.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/gtk/print.h>
#include <wx/print.h>
#include <wx/timer.h>

#include "tests/common/gui/GuiTestUtil.h"

namespace gtkprint {

template <typename F>
F Function(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// The file printer's name in the toolkit's language.
inline wxString FilePrinterName()
{
    auto translate = Function<const char* (*)(const char*, const char*)>("g_dgettext");
    return wxString::FromUTF8(translate ? translate("gtk30", "Print to File") : "Print to File");
}

// Points the data at the file printer writing a PDF file at path; false when
// the toolkit's calls are not there.
inline bool PrintToPdfFile(wxPrintData& data, const std::string& path)
{
    auto set = Function<void (*)(GtkPrintSettings*, const char*, const char*)>("gtk_print_settings_set");
    if (!set)
        return false;
    data.SetPrinterName(FilePrinterName());
    data.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
    if (!settings)
        return false;
    const wxString uri = wxFileSystem::FileNameToURL(wxFileName(wxString::FromUTF8(path)));
    set(settings, "output-uri", uri.utf8_str());
    set(settings, "output-file-format", "pdf");
    return true;
}

// Presses Print (the dialog's OK answer) on GTK's print dialog as soon as one
// is shown; looks every 100 ms while it lives.
class DialogAnswer
{
public:
    DialogAnswer()
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        timer_.Start(100);
    }
    bool Answered() const { return answered_; }

private:
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    void Look()
    {
        auto toplevels = Function<List* (*)()>("gtk_window_list_toplevels");
        auto freeList = Function<void (*)(List*)>("g_list_free");
        auto typeName = Function<const char* (*)(void*)>("g_type_name_from_instance");
        auto mapped = Function<int (*)(void*)>("gtk_widget_get_mapped");
        auto respond = Function<void (*)(void*, int)>("gtk_dialog_response");
        if (answered_ || !toplevels || !freeList || !typeName || !mapped || !respond)
            return;
        List* windows = toplevels();
        for (List* w = windows; w; w = w->next) {
            if (std::string(typeName(w->data)) == "GtkPrintUnixDialog" && mapped(w->data)) {
                // Give the printer list a moment to select the file printer.
                if (++seen_ < 3)
                    break;
                constexpr int kResponseOk = -5;
                respond(w->data, kResponseOk);
                answered_ = true;
                break;
            }
        }
        freeList(windows);
    }
    wxTimer timer_;
    int seen_ = 0;
    bool answered_ = false;
};

// Prints to a PDF file at `path` as a hand does through GTK's print dialog:
// `data` is pointed at the file printer, `print` sends the print command, and
// the dialog it shows is answered with Print.
inline ::testing::AssertionResult PrintedThroughTheDialog(wxPrintData& data, const std::string& path,
                                                          const std::function<void()>& print)
{
    if (!PrintToPdfFile(data, path))
        return ::testing::AssertionFailure() << "GTK's print settings are not there";
    DialogAnswer answer;
    print();
    if (!guitest::YieldUntil([&] { return answer.Answered(); }))
        return ::testing::AssertionFailure() << "no print dialog was answered";
    return ::testing::AssertionSuccess();
}

} // namespace gtkprint
