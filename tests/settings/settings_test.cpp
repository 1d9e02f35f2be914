/*
 * Checks how settings are read from and written to the profile files: flags, text values, the
 * version name, the bookkeeping at program start and two settings that depend on files. Tests
 * usually write a value through one path and read it through another, or compare the whole file to
 * show that nothing was written. Some state lives in the process and not in the files, namely the
 * extension query and the text file pattern, and the fixture puts it back after each test.
 */
#include "core/settings.h"

#include "core/scratch_buffers.h"
#include "settings_test_support.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using test::pathExists;
using test::readWholeFile;
using test::writeWholeFile;

class SettingsTest : public test::SettingsFixture {
protected:
    // Both resets come before the base class is torn down, because remembering an extension also
    // writes to the settings file, which should still be the test's own. Without them a query or a
    // pattern left by one test would change the outcome of the next.
    void TearDown() override {
        setExtensionClassQuery(nullptr);
        rememberTextFileExtension("/reset.txt");
        SettingsFixture::TearDown();
    }
};

TEST_F(SettingsTest, FlagsAreTrueExactlyWhenTheFirstLetterIsY) {
    // Only the first letter counts, in either case, so "Yes" is true while "1" is not. A blank in
    // front of the letter does no harm.
    struct Case {
        const char* value;
        bool expected;
    } cases[] = {
        {"Y", true},  {"y", true},  {"Yes", true}, {"yes", true}, {"YES", true}, {"N", false},
        {"0", false}, {"1", false}, {"", false},   {"no", false}, {" Y", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(settingsFile().write(sectionRareUsageFlags, keyNoLimitOpenWins, c.value));
        EXPECT_EQ(readFlag(keyNoLimitOpenWins), c.expected) << "value '" << c.value << "'";
    }
}

TEST_F(SettingsTest, MissingFlagsUseTheirDefaultText) {
    for (const char* key : {keyTestHelpFromShell, keyNoSwitchEditRightClick, keyNoRestoreFolder,
                            keyCheckBWCC, keyTryFix2, keyNoLimitOpenWins, keyUseWorkTempDir,
                            keyInsertTimeOnly, keyPrintJumpsVerbatim, keyDontGrabTRNExtension})
        EXPECT_FALSE(readFlag(key)) << key;
    // The default is a text judged like a stored value, so "Y" turns a missing flag on.
    EXPECT_TRUE(readFlag(keyTryFix2, "Y"));
}

TEST_F(SettingsTest, FlagsAreWrittenAsYAndN) {
    EXPECT_TRUE(writeFlag(sectionRareUsageFlags, keyTestHelpFromShell, true));
    EXPECT_EQ(*settingsFile().read(sectionRareUsageFlags, keyTestHelpFromShell), "Y");
    EXPECT_TRUE(writeFlag(sectionRareUsageFlags, keyTestHelpFromShell, false));
    EXPECT_EQ(*settingsFile().read(sectionRareUsageFlags, keyTestHelpFromShell), "N");
}

TEST_F(SettingsTest, TextSettingsAreUpperCasedCutAndHeldInTheSmallBuffer) {
    // A missing value and an empty one both come back as a null pointer, so a caller cannot tell
    // them apart and has to check before using the text.
    EXPECT_EQ(readSetting(sectionInit, keyLastTxtExtension), nullptr) << "missing";
    ASSERT_TRUE(writeSetting(sectionInit, keyLastTxtExtension, "%s", ""));
    EXPECT_EQ(readSetting(sectionInit, keyLastTxtExtension), nullptr) << "empty";

    // The value is built printf-style, "*.%s" with "htm" giving "*.htm"; the capitals appear on
    // reading.
    ASSERT_TRUE(writeSetting(sectionInit, keyLastTxtExtension, "*.%s", "htm"));
    const char* value = readSetting(sectionInit, keyLastTxtExtension);
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "*.HTM");
    // The result points into the shared small buffer and not to a copy. It has to be used or
    // copied before something else writes there.
    EXPECT_EQ(value, smallWorkBuffer());

    ASSERT_TRUE(writeSetting(sectionInit, "Long", "%s-%d", std::string(50, 'a').c_str(), 7));
    // The stored text has 52 characters, 50 letters and "-7". Reading keeps the first 39, so the
    // number is lost.
    EXPECT_EQ(std::string(readSetting(sectionInit, "Long")), std::string(39, 'A'));
}

TEST_F(SettingsTest, TheFirstRunOfAVersionWritesTheSettingsFile) {
    ASSERT_FALSE(pathExists(iniFilePath()));
    bool firstRun = false;
    ASSERT_TRUE(checkVersionName(firstRun));
    EXPECT_TRUE(firstRun);
    EXPECT_EQ(*settingsFile().read(sectionInit, keyVersionName), programVersionName);

    // firstRun is still true from the call before, so this also shows that the function sets it to
    // false itself.
    ASSERT_TRUE(checkVersionName(firstRun));
    EXPECT_FALSE(firstRun);

    // The stored name is compared for being different, not for being older.
    settingsFile().write(sectionInit, keyVersionName, "TarnFolders 0.0");
    ASSERT_TRUE(checkVersionName(firstRun));
    EXPECT_TRUE(firstRun) << "another release's name";
}

TEST_F(SettingsTest, AVersionNameThatCannotBeWrittenFailsWithTheMessage) {
    // A settings directory below a plain file cannot be made, whoever runs the test.
    writeWholeFile(scratch + "/plain", "x");
    test::ScopedEnvironment settings("TARNFOLDERS_SETTINGS_DIR", (scratch + "/plain/dir").c_str());
    ScriptedAnswer answer;
    answer.resource = "ERRORMSG";
    answer.bodyContains = "Can not write to INI file '";
    // Two answers are queued because each of the two calls below shows the message once.
    dialogs.expect(answer).expect(answer);
    bool firstRun = false;
    EXPECT_FALSE(checkVersionName(firstRun));
    EXPECT_FALSE(runStartupSettingsBookkeeping(firstRun));
}

TEST_F(SettingsTest, StartupBookkeepingCleansAndRecordsTheProfiles) {
    // The file exists but holds no version name, so this still counts as a first run. Of its two
    // sections only the preferences are cleared; the menu file entry has to survive.
    writeWholeFile(iniFilePath(), "[Preferences]\nOld=1\n[INIT]\nTarnMenuFile=NONE\n");
    bool firstRun = false;
    ASSERT_TRUE(runStartupSettingsBookkeeping(firstRun));
    EXPECT_TRUE(firstRun);
    EXPECT_TRUE(settingsFile().keys(sectionPreferences).empty());
    EXPECT_EQ(*settingsFile().read(sectionInit, keyTarnMenuFile), "NONE");
    EXPECT_EQ(*profileFile(windowsProfileName).read(sectionExtensions, keyHelpProjectExtension),
              helpCompilerEntry);
    auto lastUsed = profileFile(sharedLocationsProfileName).read(sectionLocations, keyLastUsedProg);
    ASSERT_TRUE(lastUsed);
    // The recorded program is the one now running, so this check relies on the test executable
    // having "settings_tests" in its path.
    EXPECT_NE(lastUsed->find("settings_tests"), std::string::npos) << *lastUsed;
}

TEST_F(SettingsTest, LastUsedProgramIsWrittenOnlyWhenItDiffers) {
    IniFile file = profileFile(sharedLocationsProfileName);
    updateLastUsedProgram("/opt/tarn/bin/tarnfolders");
    EXPECT_EQ(*file.read(sectionLocations, keyLastUsedProg), "/opt/tarn/bin/tarnfolders");
    // Section and key are in small letters here. Comparing the whole file afterwards would reveal
    // a rewrite that reading the value alone would miss.
    writeWholeFile(file.path(), "[locations]\nlastusedprog=/usr/bin/tarnfolders\n");
    updateLastUsedProgram("/usr/bin/tarnfolders");
    EXPECT_EQ(readWholeFile(file.path()), "[locations]\nlastusedprog=/usr/bin/tarnfolders\n");
}

TEST_F(SettingsTest, TheHelpCompilerEntryIsWrittenOnlyWhenNothingKnowsTheExtension) {
    IniFile winIni = profileFile(windowsProfileName);
    // An entry for another program is left alone, so the user's own choice wins.
    writeWholeFile(winIni.path(), "[Extensions]\nhpj=other.exe ^.hpj\n");
    registerHelpCompilerEntry();
    EXPECT_EQ(*winIni.read(sectionExtensions, keyHelpProjectExtension), "other.exe ^.hpj");

    writeWholeFile(winIni.path(), "");
    // The query is asked with the period and in capitals. Its yes is enough to keep the entry from
    // being written, although the profile is empty.
    setExtensionClassQuery([](const std::string& extension) { return extension == ".HPJ"; });
    registerHelpCompilerEntry();
    EXPECT_FALSE(winIni.read(sectionExtensions, keyHelpProjectExtension));

    // With the query removed and the profile still empty nothing knows the extension, and the
    // entry is written.
    setExtensionClassQuery(nullptr);
    registerHelpCompilerEntry();
    EXPECT_EQ(*winIni.read(sectionExtensions, keyHelpProjectExtension), "HC31.EXE ^.HPJ");
}

TEST_F(SettingsTest, TheTextFilePatternFollowsTheLastOpenedExtension) {
    EXPECT_EQ(textFilePattern(), "*.TXT");
    // The rows build on each other and must stay in this order: a file without an extension leaves
    // the stored value of the row before it. The extension is cut to three letters, "HTML" giving
    // "*.HTM", and stored in its own case, while the pattern is in capitals.
    struct Case {
        const char* opened;
        const char* stored; // LastTxtExtension afterwards
        const char* pattern;
    } cases[] = {
        {"/notes/page.HTML", "*.HTM", "*.HTM"},
        {"/notes/x", "*.HTM", "*.TXT"}, // no extension: nothing written, pattern reset
        {"/notes/readme.md", "*.md", "*.MD"},
        {"/notes.d/readme", "*.md", "*.TXT"},
        {"/notes/.profile", "*.md", "*.TXT"}, // a hidden file has no extension
        {"/notes/a.tar.gz", "*.gz", "*.GZ"},
    };
    for (const Case& c : cases) {
        rememberTextFileExtension(c.opened);
        EXPECT_EQ(settingsFile().read(sectionInit, keyLastTxtExtension).value_or(""), c.stored)
            << c.opened;
        EXPECT_EQ(textFilePattern(), c.pattern) << c.opened;
    }
}

TEST_F(SettingsTest, ATarnMenuFileThatIsGoneIsDeleted) {
    std::string menu = scratch + "/TrMenu Mine.trn";
    writeWholeFile(menu, "x");
    setTarnMenuFileSetting(menu);
    EXPECT_EQ(tarnMenuFileSetting(), menu) << "kept as written, case and all";

    std::remove(menu.c_str());
    // Reading has a side effect here: when the named file no longer exists, the entry itself is
    // deleted from the settings file.
    EXPECT_EQ(tarnMenuFileSetting(), "");
    EXPECT_FALSE(settingsFile().read(sectionInit, keyTarnMenuFile));

    settingsFile().write(sectionInit, keyTarnMenuFile, "none");
    EXPECT_EQ(tarnMenuFileSetting(), "");
}

} // namespace
} // namespace tarn
