// The project's link to the active configuration file: stored, refused when it
// would be cut, read back, and kept through the project stream.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/ladder/doc/ProjectTestEnv.h"
#include "tests/tools/ioconfig/IOConfigTestEnv.h"
#include "tools/ioconfig/IOConfigProject.h"

namespace {

// 113 two-byte characters and ".txt": 230 bytes in CP936.
wxString LongChinese()
{
    wxString t = "/";
    for (int i = 0; i < 113; ++i)
        t += wxString::FromUTF8("长");
    return t + ".txt";
}

TEST(IOConfigProject, ActiveFileStoredAndRefused)
{
    doctest::ProjectEnv env;
    RecordingHost host;
    auto project = doctest::ProjectEnv::NewProject();
    project->SetModified(false);
    EXPECT_EQ(IOConfigProject_ActivePath(*project), "");

    const wxString path = wxString::FromUTF8("/home/用户/plant io.txt");
    EXPECT_TRUE(IOConfigProject_SetActive(*project, path));
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(IOConfigProject_ActivePath(*project), path);
    EXPECT_TRUE(host.messages.empty());

    // 226 bytes fit; one more, or a character without a CP936 form, is refused whole.
    const wxString longest = "/" + wxString('a', 221) + ".txt";
    EXPECT_TRUE(IOConfigProject_SetActive(*project, longest));
    EXPECT_EQ(IOConfigProject_ActivePath(*project), longest);
    for (const wxString& bad : {wxString("/" + wxString('b', 222) + ".txt"), wxString::FromUTF8("/tmp/\U0001F600.txt"),
                                LongChinese()}) {
        project->SetModified(false);
        host.messages.clear();
        EXPECT_FALSE(IOConfigProject_SetActive(*project, bad));
        EXPECT_FALSE(project->IsModified());
        EXPECT_EQ(IOConfigProject_ActivePath(*project), longest);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].text.find(bad), wxString::npos);
    }

    // Paths stored with backslashes come back with slashes.
    project->SetIoConfigText("C:\\io\\plant.txt");
    EXPECT_EQ(IOConfigProject_ActivePath(*project), "C:/io/plant.txt");
}

TEST(IOConfigProject, ActiveFileSurvivesSaveAndReload)
{
    doctest::ProjectEnv env;
    RecordingHost host;
    auto project = doctest::ProjectEnv::NewProject();
    const wxString path = wxString::FromUTF8("/srv/配置/io.txt");
    ASSERT_TRUE(IOConfigProject_SetActive(*project, path));
    for (int version : {6, 5}) {
        const std::string bytes = doctest::StreamOf(*project, version);
        auto back = doctest::ProjectEnv::NewProject();
        ASSERT_TRUE(doctest::ReadStreamInto(*back, bytes, version)) << version;
        EXPECT_EQ(IOConfigProject_ActivePath(*back), path) << version;
    }
}

} // namespace
