// A harness around a generated C core, built with the system's gcc: it sets
// bytes of the controller RAM, runs scans and reads bytes back, driven by
// lines on its standard input:
//   w ADDR VALUE    writes one RAM byte
//   s COUNT         runs COUNT scans
//   r ADDR COUNT    prints COUNT RAM bytes as hexadecimal pairs on one line
//   e               prints the core's fault state
//   i               runs plcCoreInit again
#pragma once

#include <string>
#include <vector>

#include "tests/common/TestUtil.h"

namespace ccoretest {

inline const char* HarnessSource()
{
    return "#include <stdio.h>\n"
           "#include \"plccore.h\"\n"
           "int main(void)\n"
           "{\n"
           "    char cmd[8];\n"
           "    unsigned a, b, k;\n"
           "    plcCoreInit();\n"
           "    while (scanf(\"%7s\", cmd) == 1) {\n"
           "        if (cmd[0] == 'w' && scanf(\"%u %u\", &a, &b) == 2)\n"
           "            xRamRes[a] = (U8)b;\n"
           "        else if (cmd[0] == 's' && scanf(\"%u\", &a) == 1)\n"
           "            for (k = 0; k < a; ++k)\n"
           "                PlcTask();\n"
           "        else if (cmd[0] == 'r' && scanf(\"%u %u\", &a, &b) == 2) {\n"
           "            for (k = 0; k < b; ++k)\n"
           "                printf(\"%02x\", xRamRes[a + k]);\n"
           "            printf(\"\\n\");\n"
           "        } else if (cmd[0] == 'e')\n"
           "            printf(\"err %u\\n\", (unsigned)PlcErrorState());\n"
           "        else if (cmd[0] == 'i')\n"
           "            plcCoreInit();\n"
           "        else\n"
           "            return 2;\n"
           "    }\n"
           "    return 0;\n"
           "}\n";
}

// Builds the core in `folder` (plccore.c, plccore.h) with the harness into
// `folder`/harness: "" when it builds, else gcc's words. The "@near "
// qualifiers of the STM8 family are removed first (gcc does not know them).
inline std::string BuildHarness(const std::string& folder, bool stripNear)
{
    const std::string q = testutil::ShellQuote(folder);
    if (!testutil::WriteFile(folder + "/harness.c", HarnessSource()))
        return "cannot write the harness";
    std::string out;
    const std::string strip = stripNear ? "sed -i 's/@near //g' plccore.c && " : "";
    const int rc = testutil::Run("cd " + q + " && " + strip +
                                     "gcc -std=c99 -Wall -Werror -O1 -o harness plccore.c harness.c 2>&1",
                                 &out);
    return rc == 0 ? "" : out.empty() ? "gcc failed" : out;
}

// Runs the harness with `commands`; its output lines.
inline std::vector<std::string> RunHarness(const std::string& folder, const std::string& commands)
{
    std::string out;
    testutil::Run(testutil::ShellQuote(folder + "/harness") + " 2>&1", &out, &commands);
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    if (at < out.size())
        lines.push_back(out.substr(at));
    return lines;
}

} // namespace ccoretest
