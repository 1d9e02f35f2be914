/*
 * Exercises reading and rewriting of settings files: lookups that ignore case, values with
 * trimming, quotes and defaults, and changes made in place. Reads give an empty optional for a
 * missing key, and writing an empty optional deletes one. The write tests compare the whole file,
 * because comments, blank lines and the order of unrelated entries have to survive each change.
 */
#include "platform/ini_file.h"

#include "settings_test_support.h"
#include "test_environment.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarn {
namespace {

using test::readWholeFile;
using test::writeWholeFile;

class IniFileTest : public ::testing::Test {
protected:
    // Only the directory is created. The file does not exist until a test writes it, which the
    // tests for missing files depend on.
    void SetUp() override { path = test::makeScratchDirectory("ini") + "/test.ini"; }
    std::string path;
};

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
    // The blanks around the equals sign and at the end of the line are not part of the key or the
    // value.
    writeWholeFile(path, "[Init]\nVersionName=One\n[RareUsageFlags]\nnolimitopenwins = Y \n");
    IniFile file(path);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"INIT", "VERSIONNAME", "One"},
        {"init", "versionname", "One"},
        {"rareusageflags", "NoLimitOpenWins", "Y"},
        {"RAREUSAGEFLAGS", "NOLIMITOPENWINS", "Y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.read(c.section, c.key).value_or("<missing>"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_FALSE(file.read("Init", "NoLimitOpenWins")) << "keys belong to their own section";
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndGivesDefaults) {
    IniFile file(path);
    EXPECT_FALSE(file.read("INIT", "VersionName"));
    EXPECT_EQ(file.readString("INIT", "VersionName", "NONE", 49), "NONE");
    EXPECT_EQ(file.readInteger("DEBUG", "ForceShortNames", 0), 0);
    EXPECT_TRUE(file.keys("INIT").empty());
    // Deleting what is not there counts as success, for a key as well as for a section.
    EXPECT_TRUE(file.write("INIT", "Gone", std::nullopt));
    EXPECT_TRUE(file.removeSection("INIT"));
    EXPECT_FALSE(test::pathExists(path)) << "deleting from a missing file creates nothing";
}

TEST_F(IniFileTest, ValuesAreTrimmedUnquotedCutAndParsed) {
    writeWholeFile(path, "[S]\r\nA=  spaced  \r\nB=\"quoted value\"\r\nC=12abc\r\nD=abc\r\n"
                         ";E=comment\r\n");
    IniFile file(path);
    EXPECT_EQ(*file.read("S", "A"), "spaced");
    EXPECT_EQ(*file.read("S", "B"), "quoted value");
    // The limit of 6 applies after the quotes are removed; cutting first would leave the opening
    // quote and only five letters.
    EXPECT_EQ(file.readString("S", "B", "", 6), "quoted");
    EXPECT_EQ(file.readInteger("S", "C", 7), 12);
    // The default 7 stands in only for a missing key. A key that is present but holds no number
    // gives 0, and "12abc" gives its leading 12.
    EXPECT_EQ(file.readInteger("S", "D", 7), 0) << "a value without a number reads as 0";
    EXPECT_EQ(file.readInteger("S", "Missing", 7), 7);
    EXPECT_FALSE(file.read("S", ";E"));
}

TEST_F(IniFileTest, WritesReplaceAddAndDeleteKeepingTheRestOfTheFile) {
    writeWholeFile(path, "; settings\n[INIT]\nVersionName=Old\nOther=1\n\n[Flags]\nA=Y\n");
    IniFile file(path);
    // The section header keeps its spelling, but the replaced line takes the key as the caller
    // wrote it.
    EXPECT_TRUE(file.write("init", "versionname", "New"));
    // A new key goes directly after the last entry of its section, before the blank line that
    // separates it from the next one.
    EXPECT_TRUE(file.write("INIT", "Added", "2"));
    // A section that does not exist yet is appended to the end of the file after a blank line.
    EXPECT_TRUE(file.write("Extensions", "HPJ", "HC31.EXE ^.HPJ"));
    EXPECT_EQ(readWholeFile(path), "; settings\n[INIT]\nversionname=New\nOther=1\nAdded=2\n\n"
                                   "[Flags]\nA=Y\n\n[Extensions]\nHPJ=HC31.EXE ^.HPJ\n");

    EXPECT_TRUE(file.write("INIT", "OTHER", std::nullopt));
    EXPECT_FALSE(file.read("INIT", "Other"));
    EXPECT_EQ(*file.read("INIT", "Added"), "2");

    // The section goes together with its keys and one of the blank lines around it, so a single
    // blank line remains between its neighbours.
    EXPECT_TRUE(file.removeSection("flags"));
    EXPECT_FALSE(file.read("Flags", "A"));
    EXPECT_EQ(readWholeFile(path), "; settings\n[INIT]\nversionname=New\nAdded=2\n\n"
                                   "[Extensions]\nHPJ=HC31.EXE ^.HPJ\n");
}

TEST_F(IniFileTest, RefusesWhatWouldBreakTheLineStructure) {
    IniFile file(path);
    // A valid write comes first, so that there are contents the refused writes could damage.
    ASSERT_TRUE(file.write("INIT", "TarnMenuFile", "/a/b.trn"));
    const std::string before = readWholeFile(path);
    // Written as it stands, this value would spill over into a second INIT section with a forged
    // VersionName.
    EXPECT_FALSE(file.write("INIT", "TarnMenuFile", "/a\n[INIT]\nVersionName=X"));
    // The equals sign would split the line too early: it would read back as the key "Key" with the
    // value "Value=1".
    EXPECT_FALSE(file.write("INIT", "Key=Value", "1"));
    EXPECT_FALSE(file.write("IN]IT", "Key", "1"));
    EXPECT_FALSE(file.write("", "Key", "1"));
    EXPECT_FALSE(file.write("INIT", "", "1"));
    EXPECT_EQ(readWholeFile(path), before);
}

TEST_F(IniFileTest, WritesAreAtomicAndKeepTheFileMode) {
    IniFile file(path);
    ASSERT_TRUE(file.write("INIT", "A", "1"));
    ::chmod(path.c_str(), 0640);
    // The mode was changed between the two writes, so the second one has to carry 0640 over to
    // whatever file it leaves behind.
    ASSERT_TRUE(file.write("INIT", "B", "2"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    int entries = 0;
    // The scratch directory holds nothing but the settings file, so a second entry could only be a
    // leftover of writing.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no temporary file is left beside the settings file";
}

TEST_F(IniFileTest, WritingIntoAMissingDirectoryFails) {
    // The parent directory does not exist, and writing a setting does not create it.
    IniFile file(path + ".d/missing.ini");
    EXPECT_FALSE(file.write("INIT", "A", "1"));
}

} // namespace
} // namespace tarn
