// What a GTK file chooser dialog shows: the names of its file list, read from the
// dialog's widget tree, and its Cancel. The GTK calls are looked up in the running
// program (the toolkit is there under wx).
#pragma once

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "tests/common/gui/GuiTestUtil.h"

namespace guitest {

namespace filechooser {

template <typename F> F Function(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

struct TreeIter {
    int stamp;
    void* data[3];
};
struct Value {
    size_t type;
    uint64_t data[2];
};

inline void Collect(void* widget, void* out)
{
    static const auto treeViewType = Function<size_t (*)()>("gtk_tree_view_get_type");
    static const auto containerType = Function<size_t (*)()>("gtk_container_get_type");
    static const auto isA = Function<int (*)(void*, size_t)>("g_type_check_instance_is_a");
    static const auto forall = Function<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    auto* views = static_cast<std::vector<void*>*>(out);
    if (isA(widget, treeViewType()))
        views->push_back(widget);
    if (isA(widget, containerType()))
        forall(widget, Collect, out);
}

} // namespace filechooser

// The base names the file list of the chooser dialog shows now, sorted; the
// folders among them too.
inline std::vector<std::string> FileChooserNames(wxDialog* dialog)
{
    using namespace filechooser;
    static const auto getModel = Function<void* (*)(void*)>("gtk_tree_view_get_model");
    static const auto columns = Function<int (*)(void*)>("gtk_tree_model_get_n_columns");
    static const auto columnType = Function<size_t (*)(void*, int)>("gtk_tree_model_get_column_type");
    static const auto first = Function<int (*)(void*, TreeIter*)>("gtk_tree_model_get_iter_first");
    static const auto next = Function<int (*)(void*, TreeIter*)>("gtk_tree_model_iter_next");
    static const auto getValue = Function<void (*)(void*, TreeIter*, int, Value*)>("gtk_tree_model_get_value");
    static const auto getObject = Function<void* (*)(const Value*)>("g_value_get_object");
    static const auto unset = Function<void (*)(Value*)>("g_value_unset");
    static const auto fileType = Function<size_t (*)()>("g_file_get_type");
    static const auto baseName = Function<char* (*)(void*)>("g_file_get_basename");
    static const auto release = Function<void (*)(void*)>("g_free");
    std::vector<std::string> names;
    std::vector<void*> views;
    Collect(dialog->GetHandle(), &views);
    for (void* view : views) {
        void* model = getModel(view);
        if (!model)
            continue;
        int fileColumn = -1;
        for (int c = 0; c < columns(model) && fileColumn < 0; ++c)
            if (columnType(model, c) == fileType())
                fileColumn = c;
        if (fileColumn < 0)
            continue;
        TreeIter it {};
        for (bool more = first(model, &it); more; more = next(model, &it)) {
            Value value {};
            getValue(model, &it, fileColumn, &value);
            if (void* file = getObject(&value)) {
                char* name = baseName(file);
                names.push_back(name ? name : "");
                release(name);
            }
            unset(&value);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Closes the chooser as its Cancel button does.
inline void CancelFileChooser(wxDialog* dialog)
{
    static const auto respond = filechooser::Function<void (*)(void*, int)>("gtk_dialog_response");
    respond(dialog->GetHandle(), -6 /* GTK_RESPONSE_CANCEL */);
}

// For its lifetime, each file chooser that opens is read once its list holds the
// names `expected` (or after a while), and cancelled; `shown` keeps what the last
// one showed. A native chooser passes the hook twice on its way to the screen.
class FileChooserReader : public wxModalDialogHook
{
public:
    explicit FileChooserReader(std::vector<std::string> expectedNames) : expected(std::move(expectedNames))
    {
        Register();
    }
    ~FileChooserReader() override { Unregister(); }

    std::vector<std::string> expected;
    std::vector<std::string> shown;
    int opened = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (std::find(open_.begin(), open_.end(), dialog) != open_.end())
            return wxID_NONE;
        open_.push_back(dialog);
        ++opened;
        wxTheApp->CallAfter([this, dialog] {
            YieldUntil([&] { return dialog->IsShown(); }, 20);
            YieldUntil([&] {
                shown = FileChooserNames(dialog);
                return shown == expected;
            }, 20);
            CancelFileChooser(dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { open_.erase(std::remove(open_.begin(), open_.end(), dialog), open_.end()); }

private:
    std::vector<wxDialog*> open_;
};

} // namespace guitest
