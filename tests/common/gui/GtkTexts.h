// What GTK itself shows: the texts of a widget's labels (a button's text as
// drawn, stock or not) and the buttons of GTK's message dialog while it runs,
// pressed from the program or clicked through the display.
// The GTK calls are looked up in the running program (the toolkit is there
// under wx).
#pragma once

#include <dlfcn.h>

#include <map>
#include <string>

#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

namespace gtktexts {

template <typename F>
F Function(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

struct List {
    void* data;
    List* next;
    List* prev;
};

inline bool IsA(void* instance, const char* typeGetter)
{
    auto type = Function<unsigned long (*)()>(typeGetter);
    auto check = Function<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    return instance && type && check && check(instance, type());
}

// The first GTK top-level window of a type (named by its type function, as
// "gtk_message_dialog_get_type") that is mapped now, or null.
inline void* MappedToplevel(const char* typeGetter)
{
    auto toplevels = Function<List* (*)()>("gtk_window_list_toplevels");
    auto freeList = Function<void (*)(List*)>("g_list_free");
    auto mapped = Function<int (*)(void*)>("gtk_widget_get_mapped");
    if (!toplevels || !freeList || !mapped)
        return nullptr;
    void* found = nullptr;
    List* windows = toplevels();
    for (List* w = windows; w && !found; w = w->next)
        if (IsA(w->data, typeGetter) && mapped(w->data))
            found = w->data;
    freeList(windows);
    return found;
}

// The texts of the labels in a GTK widget and below it, joined with "|".
inline std::string LabelsIn(void* widget)
{
    if (!widget)
        return std::string();
    if (IsA(widget, "gtk_label_get_type")) {
        auto text = Function<const char* (*)(void*)>("gtk_label_get_text");
        return text ? text(widget) : "";
    }
    std::string out;
    if (IsA(widget, "gtk_container_get_type")) {
        auto children = Function<List* (*)(void*)>("gtk_container_get_children");
        auto freeList = Function<void (*)(List*)>("g_list_free");
        List* list = children(widget);
        for (List* c = list; c; c = c->next) {
            const std::string inner = LabelsIn(c->data);
            if (!inner.empty())
                out += (out.empty() ? "" : "|") + inner;
        }
        freeList(list);
    }
    return out;
}

// The text GTK draws on a wx window (a button), as UTF-8.
inline std::string ShownText(wxWindow* window)
{
    return window ? LabelsIn(window->GetHandle()) : std::string();
}

// GTK's answers of a message dialog's buttons.
enum Response { Ok = -5, Cancel = -6, Yes = -8, No = -9 };

// Waits (every 50 ms while it lives) for GTK's message dialog, keeps its texts
// and those of its buttons by response and presses the button of `answer`.
class MessageDialogAnswer
{
public:
    explicit MessageDialogAnswer(int answer) : answer_(answer)
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        timer_.Start(50);
    }
    bool Answered() const { return answered_; }
    // The text of the button of a response ("" when the dialog has none).
    std::string Button(int response) const
    {
        const auto it = buttons_.find(response);
        return it == buttons_.end() ? std::string() : it->second;
    }
    // Every text the dialog showed (its message, its buttons), joined with "|".
    const std::string& Text() const { return text_; }
    // Its window title.
    const std::string& Title() const { return title_; }

private:
    void Look()
    {
        auto button = Function<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
        auto respond = Function<void (*)(void*, int)>("gtk_dialog_response");
        if (answered_ || !button || !respond)
            return;
        void* dialog = MappedToplevel("gtk_message_dialog_get_type");
        if (!dialog)
            return;
        text_ = LabelsIn(dialog);
        auto title = Function<const char* (*)(void*)>("gtk_window_get_title");
        const char* shown = title ? title(dialog) : nullptr;
        title_ = shown ? shown : "";
        for (int response : {Ok, Cancel, Yes, No})
            if (void* b = button(dialog, response))
                buttons_[response] = LabelsIn(b);
        respond(dialog, answer_);
        answered_ = true;
    }
    int answer_;
    wxTimer timer_;
    std::map<int, std::string> buttons_;
    std::string text_;
    std::string title_;
    bool answered_ = false;
};

// Waits (every 50 ms while it lives) for GTK's message dialogs, keeps the
// texts of the first as MessageDialogAnswer does, and clicks the button of
// `answer` through the display, as a hand does.
class MessageDialogClick
{
public:
    explicit MessageDialogClick(int answer) : answer_(answer)
    {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        timer_.Start(50);
    }
    bool Clicked() const { return clicked_; }
    // How many dialogs it clicked.
    int Seen() const { return seen_; }
    const std::string& Text() const { return text_; }
    const std::string& Title() const { return title_; }

private:
    struct Allocation {
        int x, y, width, height;
    };
    void Look()
    {
        auto mapped = Function<int (*)(void*)>("gtk_widget_get_mapped");
        auto button = Function<void* (*)(void*, int)>("gtk_dialog_get_widget_for_response");
        auto windowOf = Function<void* (*)(void*)>("gtk_widget_get_window");
        auto origin = Function<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        auto allocation = Function<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
        auto title = Function<const char* (*)(void*)>("gtk_window_get_title");
        if (!mapped || !button || !windowOf || !origin || !allocation)
            return;
        void* dialog = MappedToplevel("gtk_message_dialog_get_type");
        if (!dialog) {
            // The dialog clicked has gone: the next one may come.
            if (clicked_)
                pending_ = false;
            return;
        }
        // A click the dialog did not take (it was still being placed) is
        // given again after a second.
        if (pending_ && ++sinceClick_ < 20)
            return;
        void* b = button(dialog, answer_);
        void* window = b ? windowOf(b) : nullptr;
        Allocation a {};
        if (b)
            allocation(b, &a);
        int x = 0, y = 0;
        if (!window || a.width <= 1 || !mapped(b))
            return;
        origin(window, &x, &y);
        if (!pending_ && !seen_++) {
            text_ = LabelsIn(dialog);
            const char* shown = title ? title(dialog) : nullptr;
            title_ = shown ? shown : "";
        }
        sim_.MouseMove(x + a.x + a.width / 2, y + a.y + a.height / 2);
        sim_.MouseClick();
        clicked_ = true;
        pending_ = true;
        sinceClick_ = 0;
    }
    int answer_;
    wxTimer timer_;
    wxUIActionSimulator sim_;
    std::string text_;
    std::string title_;
    int seen_ = 0;
    int sinceClick_ = 0;
    bool clicked_ = false;
    bool pending_ = false;
};

} // namespace gtktexts
