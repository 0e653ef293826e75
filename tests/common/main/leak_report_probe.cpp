// A GUI test program whose one test leaks a block of its own: the check of the
// GUI test runner reads the leak report it prints and looks for this
// function's name and this file's line (the GUI programs do not symbolize at
// run time; run-on-xvfb.sh names the frames afterwards).
#include <gtest/gtest.h>

namespace {

// Not inlined and not optimised away: the report shows it as a frame of its own.
__attribute__((noinline)) int* LeakABlockForTheReport(int n)
{
    int* block = new int[n];
    for (int i = 0; i < n; ++i)
        block[i] = i;
    return block;
}

} // namespace

int* volatile leaked = nullptr;

TEST(LeakReportProbe, LeaksOneBlock)
{
    leaked = LeakABlockForTheReport(8);
    ASSERT_EQ(leaked[7], 7);
    leaked = nullptr;
}
