// Controller models with hand-chosen RAM values for the compiler tests, written
// as model packages into a temp folder and loaded into the model table.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ladder/model/codes/ElemTypes.h"
#include "tests/ladder/model/ModuleTestEnv.h"

namespace compilertest {

// RAM values that lay the areas out at round addresses: I 0, Q 2, M 4 (32
// bytes), Ccur 174 (16 counters), V 206 (100 bytes).
inline std::string SmallRam()
{
    return "rambase,0\nrev0,0\nrev1,0\nZeroR,0\nZeroW,0\nhc,0\nacc,0\nlb,0\nib,2\nqb,2\nmb,32\nt,16\nc,16\n"
           "sb,4\nsmb,8\nai,0\naq,0\nvb,100\nPN_P,0\nPN_N,0\nirq_event,0\nPLCState,0\nSubLay,2\nIntSubLay,0\n";
}

struct TestModel {
    int type;
    std::string mcu;      // "mcu_51_1dptr" ..
    std::string ram;      // RamRes.csv lines
    int paramLen = 176;   // program-head size
    int subCnt = 8;       // subroutine and interrupt entries of the image
    int intsubCnt = 4;
};

// Writes the packages of `models` into a fresh folder and loads them; the table
// is emptied again at the end.
class TestModelTable
{
public:
    explicit TestModelTable(std::initializer_list<TestModel> models)
    {
        const std::string folder = dir_.file("Module");
        std::filesystem::create_directory(folder);
        for (const TestModel& m : models) {
            const std::string type = std::to_string(m.type);
            std::string name = "T";
            name += type;
            moduletest::Members members = moduletest::ModelMembers(name, m.type, m.ram);
            members[0].second = "txtType," + name + "\ntxtSerial,Test\ntype," + type + "\nmcu," + m.mcu + "\n";
            members[1].second = "ParamLen," + std::to_string(m.paramLen) + "\nsubCnt," + std::to_string(m.subCnt) +
                                "\nintsubCnt," + std::to_string(m.intsubCnt) + "\n";
            members[3].second = "I,1\nQ,1\nM,1\nS,1\nV,1\nVB,1\nVW,1\nMB,1\nMW,1\nT,1\nC,1\nTcur,1\nCcur,1\n";
            // Every instruction enabled.
            members[4].second.clear();
            for (int id = ElemType_First; id < ElemType_End; ++id)
                members[4].second += std::string(ElemType_NameOf(id)) + ",1\n";
            ok_ = ok_ && moduletest::WritePackage(folder + "/m" + std::to_string(m.type) + ".datz", members);
        }
        table_ = std::make_unique<moduletest::ModuleTable>(folder + "/");
    }
    bool ok() const { return ok_; }

private:
    testutil::TempDir dir_;
    bool ok_ = true;
    std::unique_ptr<moduletest::ModuleTable> table_;
};

} // namespace compilertest
