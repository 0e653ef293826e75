/*
 * Runs one table of stored paths through the conversion to a local path and through the test for
 * foreign absolute paths, and requires both to agree on what is refused.
 */
#include <gtest/gtest.h>

#include "support/file/StoredPath.h"

TEST(StoredPath, BackslashesBecomeSlashesAndOtherSystemsPlacesAreRefused)
{
    // One letter and a colon are enough for a refusal, so "z:rel" fails although it is relative.
    struct Case {
        const char* stored;
        const char* local;  // null: refused
    } cases[] = {
        {"prj\\out\\c", "prj/out/c"},
        {"/home/u/prj\\x.devx", "/home/u/prj/x.devx"},
        {"..\\up", "../up"},
        {"", ""},
        {"//twice/over", "//twice/over"},
        {"ab:c", "ab:c"},  // a colon later in a name is no drive
        {"name:x", "name:x"},
        {"C:\\prj\\Demo.devx", nullptr},
        {"c:/prj", nullptr},
        {"D:", nullptr},
        {"z:rel", nullptr},
        {"\\\\server\\share\\p.devx", nullptr},
        {"\\/server/share", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The starting text shows whether a refusal leaves the output alone.
        wxString local = "unchanged", error;
        const bool ok = StoredPath_ToLocal(c.stored, local, &error);
        EXPECT_EQ(ok, c.local != nullptr);
        EXPECT_EQ(StoredPath_IsForeignAbsolute(c.stored), c.local == nullptr);
        if (ok) {
            EXPECT_EQ(local, c.local);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_EQ(local, "unchanged");
            EXPECT_TRUE(error.Contains(c.stored)) << error;
        }
    }
}
