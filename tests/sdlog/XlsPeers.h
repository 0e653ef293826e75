// Reading workbooks back with the independent peers: xlrd (under Debian's
// python3) and LibreOffice's CSV export of every sheet.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/TestUtil.h"

namespace sdtest {

struct XlsSheetInfo {
    std::string name;
    int rows = 0;
    int cols = 0;
};

struct XlsContent {
    bool ok = false;          // xlrd opened the file
    std::string output;       // xlrd's whole report, for failures
    std::string log;          // what xlrd logged (empty when it had nothing to say)
    std::vector<XlsSheetInfo> sheets;
    std::map<std::string, std::string> cells;  // "sheet:row:col" -> "T:text" or "N:repr"
    std::vector<std::string> csv;              // "name ok" or the first difference

    // "T:..." / "N:..." of a cell, "" when empty.
    std::string at(int sheet, int row, int col) const
    {
        auto it = cells.find(std::to_string(sheet) + ":" + std::to_string(row) + ":" + std::to_string(col));
        return it == cells.end() ? std::string() : it->second;
    }
    // The value of a number cell; NaN when the cell holds no number.
    double number(int sheet, int row, int col) const
    {
        const std::string v = at(sheet, row, col);
        return v.compare(0, 2, "N:") == 0 ? std::strtod(v.c_str() + 2, nullptr) : std::nan("");
    }
    size_t cellsOf(int sheet) const
    {
        size_t n = 0;
        const std::string prefix = std::to_string(sheet) + ":";
        for (const auto& kv : cells)
            if (kv.first.compare(0, prefix.size(), prefix) == 0)
                ++n;
        return n;
    }
};

inline std::string XlsRead() { return testutil::TestsDir() + "/sdlog/xls_read.py"; }

// Converts every sheet of `xls` to CSV files in `outDir` with LibreOffice. Each
// test names its own profile (kept in the build tree, so later runs start faster),
// so tests running side by side do not share one.
inline bool LibreOfficeToCsv(const std::string& xls, const std::string& outDir, const std::string& profile)
{
    const std::string cmd = "soffice -env:UserInstallation=file://" + testutil::BuildDir() +
                            "/lo-profiles/" + profile +
                            " --headless --norestore --convert-to "
                            "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' "
                            "--outdir " + testutil::ShellQuote(outDir) + " " + testutil::ShellQuote(xls) +
                            " >/dev/null 2>&1";
    return testutil::Run(cmd) == 0;
}

// xlrd's reading of `xls`; with `csvDir`, also its comparison with LibreOffice's CSV files there.
inline XlsContent ReadXls(const std::string& xls, const std::string& csvDir = std::string())
{
    XlsContent r;
    std::string cmd = testutil::Python() + " " + testutil::ShellQuote(XlsRead()) + " " + testutil::ShellQuote(xls);
    if (!csvDir.empty())
        cmd += " --csv " + testutil::ShellQuote(csvDir);
    r.ok = testutil::Run(cmd + " 2>&1", &r.output) == 0;
    std::istringstream in(r.output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "LOG ") == 0) {
            r.log += line.substr(4);
        } else if (line.compare(0, 2, "S ") == 0) {
            std::istringstream f(line.substr(2));
            int index;
            XlsSheetInfo s;
            f >> index >> s.name >> s.rows >> s.cols;
            r.sheets.push_back(s);
        } else if (line.compare(0, 2, "C ") == 0) {
            std::istringstream f(line.substr(2));
            std::string sheet, row, col, type;
            f >> sheet >> row >> col >> type;
            std::string value;
            std::getline(f, value);
            if (!value.empty() && value[0] == ' ')
                value.erase(0, 1);
            r.cells[sheet + ":" + row + ":" + col] = type + ":" + value;
        } else if (line.compare(0, 4, "CSV ") == 0) {
            r.csv.push_back(line.substr(4));
        }
    }
    return r;
}

} // namespace sdtest
