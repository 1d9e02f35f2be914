/*
 * Checks how the settings, documents, data and program directories are derived from environment
 * variables, the desktop's user-dirs.dirs file and the executable's own path. Variables are
 * overridden by scoped objects, so a later fallback is only reached once the sources ahead of it
 * have been unset. The directories are looked up anew after each change, which lets one test walk
 * through several sources in turn.
 */
#include "platform/directories.h"

#include "core/settings.h"
#include "settings_test_support.h"
#include "test_environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarn {
namespace {

TEST(DirectoriesTest, TheSettingsDirectoryIsChosenAndMadePrivate) {
    std::string root = test::makeScratchDirectory("dirs");
    {
        // The program's own variable names the directory itself: no subdirectory is appended, and
        // the trailing slash is dropped.
        test::ScopedEnvironment own("TARNFOLDERS_SETTINGS_DIR", (root + "/own/").c_str());
        EXPECT_EQ(settingsDirectory(), root + "/own");
    }
    // A null value unsets the variable, which opens the way to XDG_CONFIG_HOME and, after that, to
    // .config under HOME.
    test::ScopedEnvironment own("TARNFOLDERS_SETTINGS_DIR", nullptr);
    {
        test::ScopedEnvironment config("XDG_CONFIG_HOME", (root + "/config").c_str());
        EXPECT_EQ(settingsDirectory(), root + "/config/tarnfolders");
    }
    test::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    test::ScopedEnvironment home("HOME", (root + "/home").c_str());
    // Nothing below the scratch directory exists for this path yet, so the call has to create the
    // missing parents as well.
    std::string directory = settingsDirectory();
    EXPECT_EQ(directory, root + "/home/.config/tarnfolders");
    struct stat st {};
    ASSERT_EQ(::stat(directory.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The documents directory as the desktop's user-dirs.dirs names it, else ~/Documents.
TEST(DirectoriesTest, TheDocumentsDirectoryFollowsTheUserDirs) {
    const std::string root = test::makeScratchDirectory("docs");
    test::ScopedEnvironment home("HOME", (root + "/home").c_str());
    test::ScopedEnvironment config("XDG_CONFIG_HOME", (root + "/config").c_str());
    // No user-dirs.dirs file exists at this point, so the fallback is used.
    EXPECT_EQ(documentsDirectory(), root + "/home/Documents");
    EXPECT_EQ(userHomeDirectory(), root + "/home");
    ::mkdir((root + "/config").c_str(), 0700);
    // Only a quoted, terminated value that is absolute or begins with $HOME as a whole path
    // component is accepted; the other lines give the fallback.
    const struct {
        const char* line;
        std::string expected;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"", root + "/home/Papiere"},
        {"XDG_DOCUMENTS_DIR=\"/srv/shared docs/\"", "/srv/shared docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK\"", root + "/home/Documents"}, // not $HOME
        {"XDG_DOCUMENTS_DIR=\"relative\"", root + "/home/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated", root + "/home/Documents"},
        {"# XDG_DOCUMENTS_DIR=\"/commented\"", root + "/home/Documents"},
    };
    for (const auto& c : cases) {
        // The temporary stream truncates the file and closes it at the end of the statement, so
        // each case is complete on disk before it is read.
        std::ofstream(root + "/config/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << c.line << "\n";
        EXPECT_EQ(documentsDirectory(), c.expected) << c.line;
    }
}

TEST(DirectoriesTest, TheDataDirectoryIsTheProgramDirectory) {
    test::ScopedEnvironment data("TARNFOLDERS_DATA_DIR", "/srv/tarn/data/");
    EXPECT_EQ(dataDirectory(), "/srv/tarn/data");
    // The same directory is given with a trailing slash here and without one by dataDirectory().
    EXPECT_EQ(programDirectory(), "/srv/tarn/data/");
    test::ScopedEnvironment none("TARNFOLDERS_DATA_DIR", nullptr);
    EXPECT_FALSE(dataDirectory().empty()) << "the build tree's data directory";
    EXPECT_EQ(programDirectory().back(), '/');
}

TEST(DirectoriesTest, TheExecutableIsKnown) {
    EXPECT_NE(executablePath().find("settings_tests"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(executablePath().rfind(executableDirectory() + "/", 0), 0u);
}

} // namespace
} // namespace tarn
