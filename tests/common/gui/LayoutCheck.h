// Layout checks for GUI tests: a window shown at the default font or a larger
// one, the controls whose best size does not fit their actual size or whose
// rectangle leaves their parent's client area, and the GTK criticals and
// warnings written to standard error meanwhile.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <wx/aui/tabmdi.h>
#include <wx/frame.h>

class wxListCtrl;
class wxWindow;

namespace guitest {

// Sets the GTK default font to `scale` times the size it had when first asked
// (1.0 restores it) and waits until the library measures texts in it: windows
// made afterwards take the new size.
void SetFontScale(double scale);

// The controls of `top` (and of its children) that are cut: best size larger
// than the actual size, or the rectangle outside the parent's client area.
// One line per fault: "<path>: <what>".
std::vector<std::string> CutControls(wxWindow* top);

// The GTK, GDK and GLib criticals and warnings among the lines of `text`
// (a program's standard error).
std::vector<std::string> GtkMessageLines(const std::string& text);

// Watches what is written to standard error while it lives (it still reaches
// standard error).
class StderrCatcher
{
public:
    StderrCatcher();
    ~StderrCatcher();
    StderrCatcher(const StderrCatcher&) = delete;
    StderrCatcher& operator=(const StderrCatcher&) = delete;
    // Stops catching and answers the GTK, GDK and GLib criticals and warnings.
    std::vector<std::string> GtkMessages();

private:
    void Stop();
    int saved_ = -1;
    int wake_[2] = {-1, -1};
    std::thread reader_;
    std::string text_;
};

// Runs the event loop until `win` is on the screen, the toolkit has drawn a
// frame, and no window inside it has moved or changed size for three rounds
// (bounded against a hang).
void WaitLaidOut(wxWindow* win);

// The cut controls of every page of every book control (notebook, treebook,
// choicebook ...) inside `win`, each page selected in turn, books on the pages
// included; the selections are put back afterwards.
std::vector<std::string> CutControlsOnEveryPage(wxWindow* win);

// Runs `open`, which shows a modal dialog (or several in turn), and answers the
// cut controls of each dialog once it is laid out; each is then closed with
// wxID_CANCEL. A line "no modal dialog was shown" when none was.
std::vector<std::string> ModalDialogFaults(const std::function<void()>& open);

// Shows `win`, lets it lay out, and answers its cut controls and the GTK
// messages that came meanwhile (made, shown and checked; not destroyed).
struct LayoutResult {
    std::vector<std::string> cut;
    std::vector<std::string> gtk;
};
// Shown top-level windows that came while it ran (other than the made one's
// own) are checked too; with `everyBookPage`, every page of its books.
LayoutResult ShowAndCheck(const std::function<wxWindow*()>& make, bool destroy = true,
                          bool everyBookPage = false);

// The faults, one line each: "  cut: <line>" for `cut`, then "  gtk: <line>"
// for `gtk`; empty when both are.
std::string FaultText(const std::vector<std::string>& cut, const std::vector<std::string>& gtk);

// Makes a window over a shown owner frame at `fontScale` times the default
// font, checks it as above, destroys both and answers the faults as
// FaultText does, empty when the window fits. `check`, when
// given, runs on the shown window and adds its own fault lines; `release`,
// when given, runs on it before the windows are destroyed.
std::string LayoutFaults(const std::function<wxWindow*(wxFrame* owner)>& make, double fontScale,
                         const std::function<std::vector<std::string>(wxWindow*)>& check = {},
                         bool everyBookPage = false, const std::function<void(wxWindow*)>& release = {});

// One window of a layout walk: its name (the class name, or a name for a
// window made directly), how it is made over a shown owner frame, a check of
// its own on the shown window, whether the pages of its books are walked
// (every page in turn) or only the shown ones, and what must go before the
// owner's windows are destroyed (empty: nothing).
struct WalkedWindow {
    std::string name;
    std::function<wxWindow*(wxFrame* owner)> make;
    std::function<std::vector<std::string>(wxWindow*)> check = {};
    bool everyBookPage = true;
    std::function<void(wxWindow*)> release = {};
};
using WalkedWindows = std::vector<WalkedWindow>;

// One case of a walk: a window at a font scale.
struct LayoutCase {
    std::string name;
    double fontScale;
};
void PrintTo(const LayoutCase& c, std::ostream* out);

// Each window at the default font and at one and a half times that size.
std::vector<LayoutCase> LayoutCases(const WalkedWindows& windows);
// "<name>_DefaultFont" or "<name>_LargeFont", other characters than letters
// and digits as '_'.
std::string LayoutCaseName(const ::testing::TestParamInfo<LayoutCase>& info);
// The case's window of `windows` shown and checked as LayoutFaults does (the
// book pages too unless the window says otherwise, and `everyWindow`, when
// given, after the window's own check); empty when it fits, a line when the
// list has no such window.
std::string WalkFaults(const WalkedWindows& windows, const LayoutCase& c,
                       const std::function<std::vector<std::string>(wxWindow*)>& everyWindow = {});

// Window classes a walk does not show, each with the reason.
using SkippedWindows = std::map<std::string, std::string>;
// The window classes registered for creation by name, other than the
// library's, that neither `windows` shows nor `skipped` names; a base class
// of a class shown or named is covered with it.
std::vector<std::string> UnwalkedWindowClasses(const WalkedWindows& windows, const SkippedWindows& skipped);

// `panel`, made over `owner`, with the owner's client area at the panel's
// best size, as the panel's pages and dialogs place it.
wxWindow* FitOwnerToPanel(wxFrame* owner, wxWindow* panel);
template <class Panel>
wxWindow* PanelInFrame(wxFrame* owner)
{
    return FitOwnerToPanel(owner, new Panel(owner, wxID_ANY));
}

// KavelStudio's main frame as its pages and views see it: over the owner, at
// its size before it is maximised, with a menu bar of its own (which comes
// back when a child with one goes). Its child frames go before it, as when the
// program closes.
class StudioMainFrame : public wxAuiMDIParentFrame
{
public:
    static const wxSize kStartSize;
    explicit StudioMainFrame(wxFrame* owner);
    bool Destroy() override;
};

// Each column of `list` is wider than every text it shows: a line for each
// text that is not, and one when the list shows no row.
std::vector<std::string> ColumnsHoldTheirTexts(wxListCtrl* list);

// The rows a list box shows without scrolling (-1 when it cannot tell).
int VisibleRows(wxWindow* list);

} // namespace guitest
