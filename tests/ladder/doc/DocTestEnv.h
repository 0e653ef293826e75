// A recording host for the project document, a memory image and pages that
// record what they are told, and a document whose files are scripted.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "ladder/doc/BlockPages.h"
#include "ladder/doc/CrossReference.h"
#include "ladder/doc/LadderDoc.h"
#include "ladder/doc/LadderDocHost.h"
#include "ladder/doc/ProgramBlock.h"
#include "tests/ladder/model/FakeMemImage.h"

namespace doctest {

using laddertest::FakeMemImage;
using laddertest::Str;

// Records every call as one line ("title X", "close symbol" ...).
class RecordingDocHost : public ILadderDocHost
{
public:
    // One list for the host and the cross reference tables it creates, so that a test can check
    // the order between them.
    std::vector<std::string> calls;
    // A test may fill this directly. OpenView adds a key, CloseView and DestroyView remove it;
    // showing, hiding or destroying only the pages leaves it as it is.
    std::set<std::string> openViews;
    std::string saveAnswer;          // path the file selector returns
    std::string openAnswer;          // path the open-file selector returns
    bool numberOk = true;
    long numberAnswer = 0;
    int clipboard = 0;
    // The block last added with `select` for each view key. The pointers are not owned, and
    // closing a view does not remove its entry.
    std::map<std::string, CProgramBlock*> shown;
    // Not owned: CreateMemImage hands the image to its caller, so this is usable only while that
    // owner keeps it. A later image replaces the pointer.
    FakeMemImage* lastImage = nullptr;
    struct CrossRef : ICrossReference {
        // Points into the host that created the table, so the host must outlive it.
        // CreateCrossReference sets it before handing the table out.
        std::vector<std::string>* calls;
        void AddEntry(const CCrossRefEntry&) override {}
        void Detach() override { calls->push_back("crossref detach"); }
        void Update(bool upToDate) override { calls->push_back(upToDate ? "crossref fresh" : "crossref stale"); }
    };

    // The calls recorded since the last Take, and forget them.
    std::vector<std::string> Take()
    {
        // The swap leaves `calls` empty, so the next Take returns only what came after this one.
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
    // Compares whole lines: "title X" does not match "title X*". Lines already removed by Take are
    // no longer found.
    bool Called(const std::string& line) const
    {
        for (const std::string& c : calls)
            if (c == line)
                return true;
        return false;
    }

    wxString AppDisplayName() const override { return "KavelStudio"; }
    void AddRecentFile(const wxString& path) override { calls.push_back("recent " + Str(path)); }
    void SetFrameTitle(const wxString& title) override { calls.push_back("title " + Str(title)); }
    void IoConfigRefresh(int code) override { calls.push_back("ioconfig " + std::to_string(code)); }
    void RefreshWorkspace() override { calls.push_back("workspace"); }
    bool IsViewOpen(const wxString& key) const override { return openViews.count(Str(key)) != 0; }
    void OpenView(const wxString& key) override
    {
        calls.push_back("open " + Str(key));
        openViews.insert(Str(key));
    }
    void ActivateView(const wxString& key) override { calls.push_back("activate " + Str(key)); }
    void ShowView(const wxString& key, bool show) override
    {
        calls.push_back((show ? "show " : "hide ") + Str(key));
    }
    void CloseView(const wxString& key) override
    {
        calls.push_back("close " + Str(key));
        openViews.erase(Str(key));
    }
    void DestroyView(const wxString& key) override
    {
        calls.push_back("destroy " + Str(key));
        openViews.erase(Str(key));
    }
    void DestroyViewPages(const wxString& key) override { calls.push_back("destroy pages " + Str(key)); }
    void SendViewCode(const wxString& key, int code) override
    {
        calls.push_back("code " + Str(key) + " " + std::to_string(code));
    }
    void AddBlockPage(const wxString& key, CProgramBlock& block, bool select) override
    {
        calls.push_back("page " + Str(key) + " " + Str(block.GetShortName()) + (select ? " select" : ""));
        if (select)
            shown[Str(key)] = &block;
    }
    // Null when no page was added with `select` for this key.
    CProgramBlock* ShownBlock(const wxString& key) const override
    {
        auto it = shown.find(Str(key));
        return it == shown.end() ? nullptr : it->second;
    }
    wxString ChooseSaveFile(const wxString& message, const wxString& folder, const wxString& name,
                            const wxString& extension, const wxString& filter) override
    {
        // The arguments are joined by bars in the order message, folder, name, extension, filter;
        // an empty one leaves two bars side by side, as in "choose Save as||Untitled-1|devx|...".
        calls.push_back("choose " + Str(message) + "|" + Str(folder) + "|" + Str(name) + "|" + Str(extension) +
                        "|" + Str(filter));
        return wxString::FromUTF8(saveAnswer);
    }
    wxString ChooseOpenFile(const wxString& message, const wxString& folder, const wxString& name,
                            const wxString& extension, const wxString& filter) override
    {
        calls.push_back("choose open " + Str(message) + "|" + Str(folder) + "|" + Str(name) + "|" +
                        Str(extension) + "|" + Str(filter));
        return wxString::FromUTF8(openAnswer);
    }
    void NewProject() override { calls.push_back("new project"); }
    void OnDocChanged() override { calls.push_back("doc changed"); }
    bool AskNumber(const wxString& message, const wxString& prompt, const wxString& caption, long value, long min,
                   long max, long& result) override
    {
        calls.push_back("number " + Str(message) + "|" + Str(prompt) + "|" + Str(caption) + "|" +
                        std::to_string(value) + "|" + std::to_string(min) + "|" + std::to_string(max));
        // The answer is stored even when numberOk is false, so a caller that ignores the return
        // value would pick up numberAnswer.
        result = numberAnswer;
        return numberOk;
    }
    int ClipboardOffers(const std::vector<int>& formats) override
    {
        // Builds one line with the formats in the order they were offered: {3, 5} gives "clipboard
        // 3 5".
        std::string line = "clipboard";
        for (int f : formats)
            line += " " + std::to_string(f);
        calls.push_back(line);
        return clipboard;
    }
    std::unique_ptr<IPlcMemImage> CreateMemImage(int model) override
    {
        calls.push_back("image " + std::to_string(model));
        auto image = std::make_unique<FakeMemImage>(model);
        // Taken before the image is returned, since the return moves ownership away from this
        // function.
        lastImage = image.get();
        return image;
    }
    std::unique_ptr<ICrossReference> CreateCrossReference(CLadderDoc&) override
    {
        auto table = std::make_unique<CrossRef>();
        table->calls = &calls;
        return table;
    }
    void ReleaseConfigDoc() override { calls.push_back("release config"); }
};

// A page that records the codes and requests it gets.
class RecordingPage : public ILadderPage, public IStlPage
{
public:
    // Separate from the host's list, so the order between a page and the host cannot be read from
    // it.
    std::vector<std::string> calls;

    void OnViewHint(int code) override { calls.push_back("hint " + std::to_string(code)); }
    void SetProgramBlock(CProgramBlock* block) override
    {
        // A null block is recorded as "detach"; otherwise the line carries the block's short name.
        calls.push_back(block ? "attach " + Str(block->GetShortName()) : "detach");
    }
    CElement* ShowElement(CElement* element) override
    {
        calls.push_back("show element");
        // Handing back the same element tells the caller that it was shown as asked.
        return element;
    }
    void PostClose() override { calls.push_back("post close"); }
    void Regenerate() override { calls.push_back("regenerate"); }
};

// Saving writes nothing: it records the path and succeeds or fails as told,
// doing what a successful file save does to the document.
class ScriptedDoc : public CLadderDoc
{
public:
    using CLadderDoc::CLadderDoc;
    bool saveOk = true;
    std::vector<std::string> saved;

    // Replaces the real write. The path is recorded before saveOk is looked at, so `saved` lists
    // failed attempts too, while a failure leaves flags, path and title untouched.
    bool SaveFile(const wxString& path) override
    {
        saved.push_back(Str(path));
        if (!saveOk)
            return false;
        SetModified(false);
        SetFileName(path);
        // The title is the name without its folder: "/home/u/Plant.devx" gives "Plant.devx".
        SetTitle(wxFileName(path).GetFullName());
        return true;
    }
};

} // namespace doctest
