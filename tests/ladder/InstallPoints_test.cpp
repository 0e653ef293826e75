// The installation points of the ladder layer: each answers the object it
// replaces, and null puts the built-in default back; project save times come
// from the one wall clock.
#include <gtest/gtest.h>

#include <ctime>

#include "ladder/InstallPoints.h"
#include "ladder/compiler/CompileHost.h"
#include "ladder/compiler/DevParamAccess.h"
#include "ladder/doc/ProjectConfig.h"
#include "ladder/model/catalogue/PlcModelLimits.h"
#include "ladder/model/operands/LadderContext.h"
#include "ladder/model/operands/PlcMemImage.h"
#include "ladder/model/project/ConfigDocInfo.h"
#include "ladder/model/project/ProjectClock.h"
#include "ladder/model/layout/LadderLayout.h"
#include "tests/common/FixedClock.h"
#include "tests/common/ScopedInstall.h"

namespace {

// Recognised by its address. The default must refuse model 8 on two questions that this fake would
// answer with true, so a fake left in place would fail the default check as well.
class AllModels : public IPlcModelLimits
{
public:
    bool TypeEnabled(int, int) const override { return true; }
    bool AddrInRange(int, int, uint32_t) const override { return true; }
    bool InstEnabled(int, uint32_t) const override { return true; }
};

class ModelThree : public ILadderContext
{
public:
    int CurPlcType() const override { return 3; }
    bool HasSubroutine(uint32_t) const override { return true; }
};

class TypeName : public IConfigDocInfo
{
public:
    wxString PlcTypeName() const override { return "KV-S10"; }
};

// The debug level is the marker: OpenDocument returns null in the default host too and could not
// tell the two apart.
class NoDocument : public ICompileHost
{
public:
    CLadderDoc* OpenDocument() override { return nullptr; }
    int DebugLevel() const override { return 7; }
};

// Recognised by address, and the default for this point is no image at all, so the answers given
// here do not affect the test.
class EmptyImage : public IPlcMemImage
{
public:
    int GetPlcType() const override { return 3; }
    bool SetPlcType(int) override { return true; }
    int GetBit(int, uint32_t) const override { return 0; }
    uint32_t GetValue(const CElementParam&) const override { return 0; }
    bool GetValueText(wxString&, const CElementParam&) const override { return true; }
};

class OwnStore : public IProjectConfigStore
{
public:
    IProjectConfig* Get() override { return nullptr; }
    IProjectConfig* Create() override { return nullptr; }
    void Release() override {}
};

// Sets the inherited line height in the constructor; the default check compares with a plain
// CFixedTextMeasure instead of a literal number.
class TallText : public CFixedTextMeasure
{
public:
    TallText() { lineHeight = 40; }
};

// Installs `fake` over whatever is installed, checks that the readers see it,
// that installing null answers it and brings `isDefault` back, and puts the
// earlier one back.
template <class T, class SeesFake, class IsDefault>
void CheckPoint(const char* name, T (*install)(T), T fake, SeesFake seesFake, IsDefault isDefault)
{
    SCOPED_TRACE(name);
    // An install function returns the pointer it replaces. This one is kept, so that the point can
    // be left as it was found.
    const T earlier = install(fake);
    EXPECT_TRUE(seesFake());
    {
        // Installs null for the inner block and puts the fake back in its destructor. The block
        // has to end before the fake is looked for again.
        ScopedInstall<T> none(install, nullptr);
        EXPECT_EQ(none.Previous(), fake);
        EXPECT_TRUE(isDefault());
    }
    EXPECT_TRUE(seesFake()) << "the scope gives back what was installed";
    // Also necessary for cleanup: the fakes are locals of the test, and one left installed would
    // be a dangling pointer once the test returns.
    EXPECT_EQ(install(earlier), fake);
}

} // namespace

TEST(LadderInstallPoints, EachAnswersTheOneItReplacesAndNullRestoresTheDefault)
{
    const AllModels models;
    // The pointer type is spelled out because deduction would see the interface in the install
    // function and the derived class in &models, and fail on the conflict.
    CheckPoint<const IPlcModelLimits*>(
        "model limits", InstallPlcModelLimits, &models, [&] { return &PlcModelLimits() == &models; },
        [] { return !PlcModelLimits().TypeEnabled(8, 0) && !PlcModelLimits().InstEnabled(8, 20); });

    const ModelThree project;
    CheckPoint<const ILadderContext*>(
        "context", InstallLadderContext, &project, [] { return LadderContext().CurPlcType() == 3; },
        [] { return LadderContext().CurPlcType() == LadderContext_NoProjectModel && !LadderContext().HasSubroutine(0); });

    // Built in a lambda called on the spot, so the width can be changed and the object still be
    // const afterwards.
    const CFixedLadderMetrics wide = [] {
        CFixedLadderMetrics m;
        m.columnWidth = 99;
        return m;
    }();
    CheckPoint<const ILadderMetrics*>(
        "layout metrics", InstallLadderLayoutMetrics, &wide, [] { return LadderLayoutMetrics().ColumnWidth() == 99; },
        [] { return LadderLayoutMetrics().ColumnWidth() == CFixedLadderMetrics().ColumnWidth(); });

    const TallText tall;
    CheckPoint<const ILadderTextMeasure*>(
        "text measure", InstallLadderTextMeasure, &tall, [] { return LadderTextMeasure().LineHeight() == 40; },
        [] { return LadderTextMeasure().LineHeight() == CFixedTextMeasure().LineHeight(); });

    EmptyImage image;
    CheckPoint<IPlcMemImage*>(
        "memory image", InstallCurrentMemImage, &image, [&] { return CurrentMemImage() == &image; },
        [] { return CurrentMemImage() == nullptr; });

    const TypeName info;
    CheckPoint<const IConfigDocInfo*>(
        "configuration info", InstallConfigDocInfo, &info, [] { return ConfigDoc_PlcTypeName() == "KV-S10"; },
        [] { return ConfigDoc_PlcTypeName().empty(); });

    NoDocument host;
    CheckPoint<ICompileHost*>(
        "compile host", InstallCompileHost, &host, [] { return CompileHost().DebugLevel() == 7; },
        [] { return CompileHost().DebugLevel() == 0 && CompileHost().OpenDocument() == nullptr; });

    // DevParamImage() gives a reference, so null must bring back a real object: a different one
    // from the local, with its MCU block present.
    CDevParamBlocks device;
    CheckPoint<IDevParamImage*>(
        "device parameter image", InstallDevParamImage, &device, [&] { return &DevParamImage() == &device; },
        [&] { return &DevParamImage() != &device && DevParamImage().GetMcu() != nullptr; });

    OwnStore store;
    CheckPoint<IProjectConfigStore*>(
        "configuration store", InstallProjectConfigStore, &store, [&] { return &ProjectConfig_Store() == &store; },
        [&] { return &ProjectConfig_Store() != &store; });
}

TEST(LadderInstallPoints, ProjectTimesComeFromTheWallClock)
{
    {
        // The second argument, 999, must not carry into the result, which stays at 1700000000.
        FixedClock clock(1700000000, 999);
        EXPECT_EQ(ProjectClock_Now(), 1700000000u);
        // Past 2038 the records keep the low 32 bits.
        clock.Set(std::time_t(0x1'2345'6789));
        // 0x123456789 needs 33 bits; dropping the highest leaves 0x23456789, so such a time wraps
        // round and is not clamped.
        EXPECT_EQ(ProjectClock_Now(), 0x2345'6789u);
    }
    // The fixed clock ended with the block above. The reading is bracketed by two calls of time(),
    // so a clock still stuck at 0x23456789 (591751049) would fall below the lower bound.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t now = ProjectClock_Now();
    // time() reads the coarse clock, which may still show the second before.
    EXPECT_LE(before, now) << "the system clock is back";
    EXPECT_LE(now, static_cast<uint32_t>(std::time(nullptr)) + 1);
}
