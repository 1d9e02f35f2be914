// Reading TarnMenu files straight from the folder file, the file in use for editing, and
// finding the file to use (the TarnMenuFile setting, the user's copy, the shipped file).
#include "core/settings.h"
#include "folder/folder_registries.h"
#include "folder_builder.h"
#include "locked_elsewhere.h"
#include "message_log.h"
#include "platform/directories.h"
#include "platform/locked_file.h"
#include "tarnmenu/logic/tarn_menu_file.h"
#include "test_environment.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarn;
using test::FolderFileDescription;

namespace {

// Every test gets its own directory, but the TarnMenuFile setting and the user's copy are shared
// by all tests of the process. Both take part in finding the file to use, so they are cleared
// before each test, and the copy again after it.
class TarnMenuFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = test::makeScratchDirectory("tarnmenu");
        clearTarnMenuFileSetting();
        std::filesystem::remove(userTarnMenuCopy());
    }
    void TearDown() override { std::filesystem::remove(userTarnMenuCopy()); }

    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = directory + "/" + name;
        test::writeFile(path, bytes);
        return path;
    }
    std::string writeMenu(const std::string& name, FolderFileDescription description) {
        return write(name, test::buildFolderFile(description));
    }
    // The smallest useful menu: the %TARNMENU% topic that marks the file and one topic that
    // becomes an item. Blanks, a tab and line breaks surround the names and texts, so a reader
    // that fails to trim shows up.
    static FolderFileDescription smallMenu() {
        return FolderFileDescription()
            .addTopic(" %TARNMENU%\t", "\r\nabout\r\n")
            .addTopic("  Dear\r\n", "\r\n Dear %SELTEXT%,%CARET% \r\n\r\n");
    }

    std::string directory;
};

} // namespace

TEST_F(TarnMenuFileTest, TopicsAreReadInFileOrderAndTrimmed) {
    const std::string path = writeMenu("TRM1.TRN", smallMenu());
    test::MessageLog log;
    std::vector<TarnMenuTopic> topics;
    int between = 0;
    ASSERT_TRUE(readTarnMenuTopics(path, topics, [&] { ++between; }));
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_EQ(topics[0].name, "%TARNMENU%");
    EXPECT_EQ(topics[0].text, "about");
    EXPECT_EQ(topics[1].name, "Dear");
    EXPECT_EQ(topics[1].text, "Dear %SELTEXT%,%CARET%");
    // The callback runs once per topic, so two topics give two calls, not the single one a call
    // between neighbours would give.
    EXPECT_EQ(between, 2);
    EXPECT_TRUE(log.requests().empty());
}

TEST_F(TarnMenuFileTest, DamagedAndOldFilesAreRefused) {
    const std::string good = test::buildFolderFile(smallMenu());
    // The second build gives the offsets of the records and texts, which apply to good because the
    // same description is built both times.
    test::FolderFileLayout layout;
    test::buildFolderFile(smallMenu(), &layout);
    const std::size_t secondName = layout.recordStarts[1];
    const std::size_t secondText = layout.textStarts[1];
    // Overwrites a 16-bit length in a copy of the good file, low byte first: 256 is stored as 00
    // 01, and 40,768 (0x9F40) as 40 9F.
    auto withWord = [&good](std::size_t at, std::uint16_t value) {
        std::string bytes = good;
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* message; // %s: the file's name
    };
    const char* cannotProcess = "TarnMenu: can't process TarnFolder '%s'!";
    FolderFileDescription old = smallMenu();
    old.version = 9048;
    // The damage to names and texts sits in the second topic, so the reader has already met a
    // sound first topic when it fails. A record starts with the length of its name, and the length
    // of a text is in the two bytes before it.
    const std::vector<Case> cases = {
        {"empty", "", cannotProcess},
        {"cut in the header", good.substr(0, 500), cannotProcess},
        {"a version 9048 file", test::buildFolderFile(old),
         "TarnMenu: file '%s' is an old version file. Can't use it."},
        {"a name of 256 bytes", withWord(secondName, 256), cannotProcess},
        {"a text of 40,768 bytes", withWord(secondText - 2, 40768), cannotProcess},
        {"cut inside a text", good.substr(0, secondText + 3), cannotProcess},
        {"cut inside a record", good.substr(0, secondName + 10), cannotProcess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("TRMBAD.TRN", c.bytes);
        test::MessageLog log;
        std::vector<TarnMenuTopic> topics;
        EXPECT_FALSE(readTarnMenuTopics(path, topics));
        // Nothing of a damaged file is handed out, not even the sound topic before the damage.
        EXPECT_TRUE(topics.empty());
        ASSERT_EQ(log.requests().size(), 1u);
        char expected[512];
        // The message serves as the format, so it must hold exactly one %s and no other percent
        // sign.
        std::snprintf(expected, sizeof expected, c.message, path.c_str());
        EXPECT_EQ(log.body(0), expected);
    }
    test::MessageLog log;
    std::vector<TarnMenuTopic> topics;
    EXPECT_FALSE(readTarnMenuTopics(directory + "/missing.trn", topics));
    EXPECT_EQ(log.body(0), "TarnMenu: can't process TarnFolder '" + directory + "/missing.trn'!");
}

namespace {

const char* inUseMessage =
    "TarnMenu: can't open TarnFolder '%s'! The file is in use for editing. Switch to another "
    "TarnMenu if needed.";

// Fills the path into a message with one %s. The result ends after 1,023 characters, so a very
// long path would be cut and the comparison would fail.
std::string formatted(const char* format, const std::string& path) {
    char text[1024];
    std::snprintf(text, sizeof text, format, path.c_str());
    return text;
}

} // namespace

TEST_F(TarnMenuFileTest, AFileOpenInAFolderWindowHereIsReadAsLastSaved) {
    // The folder window's exclusive lock, in this process, with the window registered.
    const std::string path = writeMenu("TRM2.TRN", smallMenu());
    LockedFile held;
    ASSERT_EQ(held.open(path), FileOpenResult::ok);
    // The address of this variable stands for the window in the registry of open folders.
    int window = 0;
    ASSERT_TRUE(openFolders().add(path, &window));
    test::MessageLog log;
    TarnMenuModel model;
    // The path is spelled with an extra "/./", so the file must be recognised as the registered
    // one although the strings differ.
    const TarnMenuFileBuild build = buildTarnMenuFromFile(directory + "/./TRM2.TRN", model);
    EXPECT_FALSE(tarnMenuFileInUse(path));
    std::vector<TarnMenuTopic> topics;
    EXPECT_TRUE(readTarnMenuTopics(path, topics));
    // The registry outlives the test, so the entry goes before the ASSERT below, which could leave
    // the function early. The results were taken while it was still there.
    openFolders().remove(path);
    EXPECT_TRUE(build.ok);
    EXPECT_FALSE(build.inUseForEditing);
    EXPECT_EQ(build.fileTime, fileStampOf(path));
    // One item from two topics, since the %TARNMENU% topic only marks the file.
    ASSERT_EQ(model.itemCount(), 1);
    EXPECT_EQ(model.itemTexts[0], "Dear %SELTEXT%,%CARET%");
    EXPECT_EQ(topics.size(), 2u);
    EXPECT_TRUE(log.requests().empty()) << log.body(0);
}

TEST_F(TarnMenuFileTest, AFileInUseElsewhereGivesTheTarnMenuSubmenuAlone) {
    const std::string path = writeMenu("TRM2.TRN", smallMenu());
    // The constructor waits for the child's answer, so the lock is already held when it returns.
    // The lock has to belong to another process, because a file open in a window of this one is
    // read as last saved.
    test::LockedElsewhere other(path);
    ASSERT_TRUE(other.locked());
    {
        test::MessageLog log;
        TarnMenuModel model;
        const TarnMenuFileBuild build = buildTarnMenuFromFile(path, model);
        EXPECT_TRUE(tarnMenuFileInUse(path));
        // A file in use is no failure: the build succeeds with a menu that holds just the TarnMenu
        // submenu, which still lets the user switch to another file.
        EXPECT_TRUE(build.ok);
        EXPECT_TRUE(build.inUseForEditing);
        EXPECT_TRUE(build.fileTime);
        ASSERT_EQ(model.top.size(), 1u);
        EXPECT_EQ(model.top[0].kind, TarnMenuEntry::Kind::tarnMenuSubmenu);
        EXPECT_EQ(model.top[0].text, "&TarnMenu...");
        EXPECT_EQ(model.itemCount(), 0);
        std::vector<TarnMenuTopic> topics;
        EXPECT_FALSE(readTarnMenuTopics(path, topics));
        // One message from the build and one from reading the topics; asking tarnMenuFileInUse
        // adds none.
        ASSERT_EQ(log.requests().size(), 2u);
        EXPECT_EQ(log.body(0), formatted(inUseMessage, path));
        EXPECT_EQ(log.body(1), formatted(inUseMessage, path));
    }
    {
        // tarn menu reads it as last saved.
        test::MessageLog log;
        TarnMenuModel model;
        // The last argument asks for a read in spite of the lock, so the same locked file now
        // gives its item and no message.
        const TarnMenuFileBuild build = buildTarnMenuFromFile(path, model, {}, true);
        EXPECT_TRUE(build.ok);
        EXPECT_FALSE(build.inUseForEditing);
        EXPECT_EQ(model.itemCount(), 1);
        EXPECT_TRUE(log.requests().empty());
    }
    // Let go of, the file is read again.
    other.release();
    EXPECT_FALSE(tarnMenuFileInUse(path));
    test::MessageLog log;
    TarnMenuModel model;
    EXPECT_TRUE(buildTarnMenuFromFile(path, model).ok);
    EXPECT_EQ(model.itemCount(), 1);
    EXPECT_TRUE(log.requests().empty());
}

TEST_F(TarnMenuFileTest, AFileThatCannotBeOpened) {
    // A FIFO would block an open for reading until a writer comes; a directory is no file.
    const std::string fifo = directory + "/TRMFIFO.TRN";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = directory + "/TRMDIR.TRN";
    std::filesystem::create_directory(folder);
    struct Case {
        const char* name;
        std::string path;
        bool openHere; // registered as open in a folder window of this program
        const char* message;
    };
    const char* cannotProcess = "TarnMenu: can't process TarnFolder '%s'!";
    // The third file is missing from the disk but registered as open here, and that decides: it is
    // reported as in use, not as unreadable.
    const std::vector<Case> cases = {
        {"a FIFO", fifo, false, cannotProcess},
        {"a directory", folder, false, cannotProcess},
        {"open here, gone from the disk", directory + "/gone.trn", true, inUseMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int window = 0;
        if (c.openHere) {
            ASSERT_TRUE(openFolders().add(c.path, &window));
        }
        test::MessageLog log;
        TarnMenuModel model;
        const TarnMenuFileBuild build = buildTarnMenuFromFile(c.path, model);
        // openHere also serves as the expected value for the three results, because being in use,
        // a successful build and the in-use flag go together in these cases.
        EXPECT_EQ(tarnMenuFileInUse(c.path), c.openHere);
        // Called for each case, also for those that were not added, and ahead of the ASSERT so
        // that no entry stays behind for later tests.
        openFolders().remove(c.path);
        EXPECT_EQ(build.ok, c.openHere);
        EXPECT_EQ(build.inUseForEditing, c.openHere);
        ASSERT_EQ(log.requests().size(), 1u);
        EXPECT_EQ(log.body(0), formatted(c.message, c.path));
    }
}

TEST_F(TarnMenuFileTest, TheStampTellsEverySaveApart) {
    // A save renames a new file into place: another file under the name, even within the
    // same tick of the clock and at the same size.
    const std::string path = writeMenu("TRM4.TRN", smallMenu());
    const std::optional<TarnMenuFileStamp> before = fileStampOf(path);
    ASSERT_TRUE(before);
    // Built from the same description, so content and size equal those of the file it replaces and
    // cannot tell the two apart.
    const std::string next = writeMenu("TRM4.new", smallMenu());
    ASSERT_EQ(::rename(next.c_str(), path.c_str()), 0);
    const std::optional<TarnMenuFileStamp> after = fileStampOf(path);
    ASSERT_TRUE(after);
    EXPECT_NE(before, after);
    // An untouched file must keep its stamp, or each comparison would report a change.
    EXPECT_EQ(after, fileStampOf(path));
    EXPECT_FALSE(fileStampOf(directory + "/missing.trn"));
}

TEST_F(TarnMenuFileTest, AnErrorNamesTheTopicToOpen) {
    const std::string path = writeMenu("TRM3.TRN", smallMenu().addTopic("%BOGUS% x", ""));
    test::MessageLog log;
    TarnMenuModel model;
    const TarnMenuFileBuild build = buildTarnMenuFromFile(path, model);
    EXPECT_FALSE(build.ok);
    // Here the topic is given by its name, while buildTarnMenuModel gives its index in the file.
    EXPECT_EQ(build.offendingTopic, "%BOGUS% x");
    EXPECT_EQ(log.body(0), "TarnMenu: Unrecognized statement '%BOGUS% x'!");
}

TEST_F(TarnMenuFileTest, TheFileIsFoundByNameSettingCopyOrShippedDefault) {
    const std::string mine = writeMenu("TRMMINE.TRN", smallMenu());
    // One log for the whole test: none of the fallbacks below may show a message, as the last
    // check confirms.
    test::MessageLog log;
    // The name in use, while its file exists.
    EXPECT_EQ(findTarnMenuFile(mine), mine);
    // Else the setting.
    setTarnMenuFileSetting(mine);
    // The name passed in has no file, so the search moves on to the setting.
    EXPECT_EQ(findTarnMenuFile(directory + "/gone.trn"), mine);
    // A setting whose file is gone is removed; the shipped default is made by the build.
    setTarnMenuFileSetting(directory + "/gone.trn");
    // An empty name skips the first step, the setting points to a missing file and SetUp removed
    // the user's copy, so the shipped file is what remains.
    const std::string shipped = findTarnMenuFile("");
    EXPECT_TRUE(shipped.ends_with("/TRMENUR.TRN")) << shipped;
    EXPECT_TRUE(isShippedFile(shipped));
    EXPECT_FALSE(isShippedFile(mine));
    EXPECT_FALSE(settingsFile().read(sectionInit, keyTarnMenuFile));
    // The user's own copy comes before the shipped file.
    std::filesystem::copy_file(mine, userTarnMenuCopy());
    EXPECT_EQ(findTarnMenuFile(""), userTarnMenuCopy());
    EXPECT_FALSE(isShippedFile(userTarnMenuCopy()));
    EXPECT_TRUE(log.requests().empty());
}

TEST_F(TarnMenuFileTest, WithoutAnyDefaultMessage318ForgetsTheSetting) {
    const std::string emptyData = test::makeScratchDirectory("nodata");
    // The value is copied because setenv may invalidate the pointer; afterwards set only tells
    // whether the variable existed.
    const char* set = std::getenv("TARNFOLDERS_DATA_DIR");
    const std::string previous = set ? set : "";
    ::setenv("TARNFOLDERS_DATA_DIR", emptyData.c_str(), 1);
    // Every candidate is now missing: the name, the setting, the user's copy and, with an empty
    // data directory, the shipped file.
    setTarnMenuFileSetting(directory + "/gone.trn");
    test::MessageLog log;
    EXPECT_EQ(findTarnMenuFile(directory + "/also-gone.trn"), "");
    // The variable is put back before the ASSERT, which could end the test and leave later ones
    // without the shipped file.
    if (set)
        ::setenv("TARNFOLDERS_DATA_DIR", previous.c_str(), 1);
    else
        ::unsetenv("TARNFOLDERS_DATA_DIR");
    ASSERT_EQ(log.requests().size(), 1u);
    EXPECT_EQ(log.body(0), "TarnMenu: fall back to standard file '" + emptyData +
                               "/TRMENUR.TRN' was not successful. It does not exist!");
    EXPECT_FALSE(settingsFile().read(sectionInit, keyTarnMenuFile));
}

TEST_F(TarnMenuFileTest, TheShippedDefaultMenuBuilds) {
    test::MessageLog log;
    TarnMenuModel model;
    const TarnMenuFileBuild build = buildTarnMenuFromFile(shippedTarnMenuFile(), model);
    ASSERT_TRUE(build.ok) << (log.requests().empty() ? "" : log.body(0));
    // A lower bound, so the shipped menu can gain or lose some items without breaking the test.
    EXPECT_GT(model.itemCount(), 20);
}
