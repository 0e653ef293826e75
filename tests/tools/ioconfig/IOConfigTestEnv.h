// A document owner that records what the document shows and answers the
// save-file selector from a script, and a document over it with a recording host.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "tests/common/RecordingHost.h"
#include "tests/common/TestUtil.h"
#include "tools/ioconfig/IOConfigDoc.h"

namespace iotest {

// Calls are recorded in order and nothing is filtered, so tests can check repeats as well as
// values.
class FakeOwner : public IIOConfigDocOwner
{
public:
    void ShowDocTitle(const wxString& title) override { titles.push_back(title); }
    void NotifyDoc(int code) override { codes.push_back(code); }
    wxString ChooseSaveFile(const wxString& title, const wxString& name) override
    {
        // Title and proposed name are joined with '|' so that one comparison covers both.
        chooser.push_back(title + "|" + name);
        if (answers.empty())
            return wxString();
        // Answers are used up from the front, one per question; once they run out, the empty
        // string above stands for a cancel.
        const wxString a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<wxString> titles;
    std::vector<int> codes;
    std::vector<wxString> chooser;
    std::deque<wxString> answers;
};

struct DocEnv {
    RecordingHost host;
    FakeOwner owner;
    // Members are built in this order and destroyed in reverse, so the owner exists before the
    // document takes its address and outlives it.
    CIOConfigDoc doc{&owner};
    testutil::TempDir dir;

    std::string Read(const std::string& path)
    {
        std::string data;
        testutil::ReadFile(path, data);
        return data;
    }
    // Message texts shown so far.
    std::vector<wxString> Texts() const
    {
        std::vector<wxString> t;
        for (const auto& m : host.messages)
            t.push_back(m.text);
        return t;
    }
};

inline CIODevice MakeDevice(int type, int controller, int scan, const char* ip, uint32_t startIn = 0, int inputs = 8,
                            uint32_t startOut = 0, int outputs = 8)
{
    CIODevice d;
    d.SetType(type);
    d.SetControllerNumber(controller);
    // A negative interval becomes a huge unsigned value, which the setter limits to 10000.
    d.SetScanInterval(static_cast<unsigned>(scan));
    // The result is not checked: a text that cannot be parsed leaves the default 127.0.0.1.
    d.SetIpAddress(ip);
    d.SetStartInput(startIn);
    d.SetInputCount(inputs);
    d.SetStartOutput(startOut);
    d.SetOutputCount(outputs);
    return d;
}

} // namespace iotest
