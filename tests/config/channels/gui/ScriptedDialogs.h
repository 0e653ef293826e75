// Answers every modal dialog shown while it lives from a script, in order;
// a dialog beyond the script is cancelled. Records the titles shown.
#pragma once

#include <functional>
#include <vector>
#include <wx/dialog.h>
#include <wx/modalhook.h>

class ScriptedDialogs : public wxModalDialogHook
{
public:
    using Answer = std::function<int(wxDialog*)>;

    ScriptedDialogs() { Register(); }
    ScriptedDialogs& Then(Answer answer)
    {
        answers_.push_back(std::move(answer));
        return *this;
    }
    int Shown() const { return static_cast<int>(titles.size()); }

    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        if (next_ < answers_.size())
            return answers_[next_++](dialog);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<Answer> answers_;
    size_t next_ = 0;
};
