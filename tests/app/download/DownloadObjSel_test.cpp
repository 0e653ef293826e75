// The download selection's rules headless: opening states by the inputs, the
// coupling of parameters, program and source, and the outputs of OK.
#include <gtest/gtest.h>

#include <string>

#include "app/download/DownloadObjSel.h"

namespace {

// Each box as "T" ticked or "-" clear, lower case when disabled: sys param,
// plc param, plc run prg, plc src.
std::string States(const DownloadObjBoxes& b)
{
    std::string s;
    for (const DownloadObjBox* box : {&b.sysParam, &b.plcParam, &b.plcRunPrg, &b.plcSrc})
        s += box->enabled ? (box->ticked ? 'T' : '-') : (box->ticked ? 't' : '.');
    return s;
}

std::string Outputs(const DownloadObjSelRec& r)
{
    return std::to_string(r.anySelected) + std::to_string(r.sysParam) + std::to_string(r.plcParam) +
           std::to_string(r.plcRunPrg) + std::to_string(r.plcSrc);
}

DownloadObjSelRec Inputs(int sysParamAvail, int plcAvail, int forceDownload)
{
    DownloadObjSelRec r;
    r.sysParamAvail = static_cast<uint8_t>(sysParamAvail);
    r.plcAvail = static_cast<uint8_t>(plcAvail);
    r.forceDownload = static_cast<uint8_t>(forceDownload);
    // Outputs left over from somewhere are cleared when the boxes are built.
    r.anySelected = r.sysParam = r.plcParam = r.plcRunPrg = r.plcSrc = 1;
    return r;
}

} // namespace

TEST(DownloadObjSel, OpeningStatesAndOk)
{
    struct Case {
        int sysParamAvail, plcAvail, forceDownload;
        const char* states;  // at opening
        const char* outputs; // after OK: anySelected, sysParam, plcParam, plcRunPrg, plcSrc
    };
    const Case cases[] = {
        {0, 0, 0, "....", "00000"}, // nothing available: OK chooses nothing
        {0, 0, 1, "....", "00000"}, // a forced download needs a project
        {1, 0, 0, "T...", "11000"}, // a project locked by its password: only the configuration
        {0, 1, 0, ".TTT", "10111"},
        {1, 1, 0, "TTTT", "11111"},
        {0, 1, 1, ".ttT", "10111"}, // forced: parameters and program fixed
        {1, 1, 1, "TttT", "11111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sysParamAvail) + std::to_string(c.plcAvail) + std::to_string(c.forceDownload));
        DownloadObjSelRec rec = Inputs(c.sysParamAvail, c.plcAvail, c.forceDownload);
        const DownloadObjBoxes boxes = DownloadObjSel_ApplyInputs(rec);
        EXPECT_EQ(States(boxes), c.states);
        EXPECT_EQ(Outputs(rec), "00000") << "cleared at opening (Cancel leaves them so)";
        DownloadObjSel_Ok(boxes, rec);
        EXPECT_EQ(Outputs(rec), c.outputs);
        EXPECT_EQ(rec.sysParamAvail, c.sysParamAvail) << "inputs stay";
        EXPECT_EQ(rec.forceDownload, c.forceDownload);
    }
}

TEST(DownloadObjSel, ParametersProgramAndSourceTravelTogether)
{
    DownloadObjSelRec rec = Inputs(1, 1, 0);
    DownloadObjBoxes b = DownloadObjSel_ApplyInputs(rec);
    // Clearing "plc run prg" clears "plc param" and clears and disables the source.
    b.plcRunPrg.ticked = false;
    DownloadObjSel_Couple(b, false);
    EXPECT_EQ(States(b), "T--.");
    // Checking "plc param" again checks the program and re-enables the source, unticked.
    b.plcParam.ticked = true;
    DownloadObjSel_Couple(b, true);
    EXPECT_EQ(States(b), "TTT-");
    // Clearing "plc param" takes the program with it.
    b.plcSrc.ticked = true;
    b.plcParam.ticked = false;
    DownloadObjSel_Couple(b, true);
    EXPECT_EQ(States(b), "T--.");
    DownloadObjSel_Ok(b, rec);
    EXPECT_EQ(Outputs(rec), "11000");
    // Only the source box left to choose without program: nothing goes.
    b.sysParam.ticked = false;
    DownloadObjSel_Ok(b, rec);
    EXPECT_EQ(Outputs(rec), "00000");
}

TEST(DownloadObjSel, ForcedTextNamesWhatIsErased)
{
    const wxString text = DownloadObjSel_ForcedText();
    for (const char* word : {"erases", "program", "source", "parameters"})
        EXPECT_NE(text.Find(word), wxNOT_FOUND) << word;
}
