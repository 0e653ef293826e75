// Layout checks for GUI tests: a window shown at the default font or a larger
// one, the controls whose best size does not fit their actual size or whose
// rectangle leaves their parent's client area, and the GTK criticals and
// warnings written to standard error meanwhile.
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

class wxFrame;
class wxWindow;

namespace guitest {

// Sets the GTK default font to `scale` times the size it had when first asked
// (1.0 restores it). Windows made afterwards take the new size.
void SetFontScale(double scale);

// The controls of `top` (and of its children) that are cut: best size larger
// than the actual size, or the rectangle outside the parent's client area.
// One line per fault: "<path>: <what>".
std::vector<std::string> CutControls(wxWindow* top);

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
    std::thread reader_;
    std::string text_;
};

// Shows `win`, lets it lay out, and answers its cut controls and the GTK
// messages that came meanwhile (made, shown and checked; not destroyed).
struct LayoutResult {
    std::vector<std::string> cut;
    std::vector<std::string> gtk;
};
LayoutResult ShowAndCheck(const std::function<wxWindow*()>& make, bool destroy = true);

// Makes a window over a shown owner frame at `fontScale` times the default
// font, checks it as above, destroys both and answers the faults, one line
// each ("cut: ..." or "gtk: ..."), empty when the window fits. `check`, when
// given, runs on the shown window and adds its own fault lines.
std::string LayoutFaults(const std::function<wxWindow*(wxFrame* owner)>& make, double fontScale,
                         const std::function<std::vector<std::string>(wxWindow*)>& check = {});

// The rows a list box shows without scrolling (-1 when it cannot tell).
int VisibleRows(wxWindow* list);

} // namespace guitest
