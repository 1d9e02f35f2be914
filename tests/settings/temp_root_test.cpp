/*
 * Checks that the temporary root below a base directory is created with mode 0700, reused when it
 * is already there, and refused when something else holds its name. Each test starts with a fresh
 * base, so the expected path does not exist until the test or the code under test makes it.
 */
#include "platform/temp_root.h"

#include "settings_test_support.h"
#include "test_environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

class TempRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = test::makeScratchDirectory("tmpbase");
        // The effective user id is part of the name: user 1000 gets TARNTEMP-1000.
        expected = base + "/TARNTEMP-" + std::to_string(::geteuid());
    }
    std::string base;
    std::string expected;
};

TEST_F(TempRootTest, TheBaseComesFromTMPDIR) {
    {
        // Both trailing slashes must go, or the paths below would not compare equal.
        test::ScopedEnvironment tmp("TMPDIR", (base + "//").c_str());
        EXPECT_EQ(temporaryBase(), base);
        EXPECT_EQ(tempRootPath(), expected);
    }
    test::ScopedEnvironment unset("TMPDIR", nullptr);
    EXPECT_EQ(temporaryBase(), "/tmp");
}

TEST_F(TempRootTest, IsCreatedPrivateAndReused) {
    auto root = ensureTempRootIn(base);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, expected);
    // With lstat a link to a directory would fail the S_ISDIR check.
    struct stat st {};
    ASSERT_EQ(::lstat(root->c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(ensureTempRootIn(base), root) << "an existing private root is fine";
    removeTempRoot(*root);
    EXPECT_FALSE(test::pathExists(*root));
}

TEST_F(TempRootTest, RefusesALinkAFileAndAnOpenDirectory) {
    // The target itself is private, so the link alone can cause the refusal.
    std::string target = test::makeScratchDirectory("target");
    ::chmod(target.c_str(), 0700);
    ASSERT_EQ(::symlink(target.c_str(), expected.c_str()), 0);
    EXPECT_FALSE(ensureTempRootIn(base)) << "a symbolic link, even to a private directory";
    ::unlink(expected.c_str());

    test::writeWholeFile(expected, "");
    EXPECT_FALSE(ensureTempRootIn(base)) << "a plain file";
    ::unlink(expected.c_str());

    // Each mode gives the group or others at least one bit, 0701 just the execute bit. The umask
    // can narrow the mode of mkdir, so chmod sets the exact bits.
    for (mode_t mode : {0770, 0750, 0707, 0701}) {
        ASSERT_EQ(::mkdir(expected.c_str(), 0700), 0);
        ::chmod(expected.c_str(), mode);
        EXPECT_FALSE(ensureTempRootIn(base)) << std::oct << mode;
        ::rmdir(expected.c_str());
    }
}

TEST_F(TempRootTest, RefusesADirectoryOfAnotherUser) {
    if (::geteuid() == 0) {
        // Mode 0700 leaves the owner as the one ground for refusal.
        ASSERT_EQ(::mkdir(expected.c_str(), 0700), 0);
        ASSERT_EQ(::chown(expected.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(ensureTempRootIn(base));
        return;
    }
    // Without root a directory of another owner cannot be made; the super-user's home
    // is one when it is private.
    struct stat st {};
    if (::lstat("/root", &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 077) != 0)
        GTEST_SKIP() << "no private directory of another user to test with";
    EXPECT_FALSE(isPrivateDirectory("/root"));
}

} // namespace
} // namespace tarn
