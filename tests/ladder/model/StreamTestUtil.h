// Helpers of the project stream tests: sample rungs with operands and comments,
// record writing into byte strings, and the independent python decoder.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include <wx/string.h>

#include "ladder/model/rungs/Element.h"
#include "ladder/model/project/ProjectClock.h"
#include "ladder/model/rungs/Rung.h"
#include "ladder/model/rungs/RungText.h"
#include "support/bytes/ByteIO.h"
#include "tests/common/FixedClock.h"
#include "tests/common/TestUtil.h"
#include "tests/common/WxText.h"
#include "tests/ladder/model/RungTestUtil.h"

namespace streamtest {

using testutil::U8;

// Fills a rung from text rows, then gives operand texts to the cells that
// have operands, row by row, and sets the comment.
inline void FillSample(CRung& rung, const std::vector<std::string>& rows, const std::vector<wxString>& operands,
                       const wxString& comment)
{
    laddertest::FillRung(rung, rows);
    size_t k = 0;
    for (int i = 0; i < rung.GetRowCount(); ++i)
        for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j) {
            CElement* e = rung.GetElementAt(i, j);
            for (int p = 0; p < e->GetParamCount() && k < operands.size(); ++p)
                e->SetParamText(p, operands[k++]);
        }
    rung.GetTitleText().SetText(comment);
}

template <typename Record>
std::string SaveBytes(Record& record)
{
    ByteWriter out;
    EXPECT_TRUE(record.Save(out));
    return out.buffer();
}

template <typename Record>
bool LoadBytes(Record& record, const std::string& bytes)
{
    ByteReader in(bytes.data(), bytes.size());
    return record.Load(in);
}

// Every operand text of a rung, row by row, then the head's.
inline std::vector<wxString> OperandTexts(const CRung& rung)
{
    std::vector<wxString> texts;
    for (int i = 0; i < rung.GetRowCount(); ++i)
        for (int j = 0; j < rung.GetRow(i)->GetCount(); ++j) {
            const CElement* e = rung.GetElementAt(i, j);
            for (int p = 0; p < e->GetParamCount(); ++p) {
                wxString t;
                e->GetParamText(p, t);
                texts.push_back(t);
            }
        }
    return texts;
}

// Runs tests/ladder/tools/project_stream.py with a command, a record kind and
// files; returns its exit status, its output in `out`.
inline int RunDecoder(const std::string& command, const std::string& kind, const std::vector<std::string>& files,
                      std::string* out)
{
    std::string line = testutil::Python() + " " +
                       testutil::ShellQuote(testutil::TestsDir() + "/ladder/tools/project_stream.py") + " " +
                       command + " " + kind;
    for (const std::string& f : files)
        line += " " + testutil::ShellQuote(f);
    return testutil::Run(line + " 2>&1", out);
}

// Freezes the project clock (the program's wall clock) for a test.
class FrozenClock : public FixedClock
{
public:
    explicit FrozenClock(std::time_t at = 1700000000) : FixedClock(at) {}
};

} // namespace streamtest
