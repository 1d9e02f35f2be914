/*
 * Table-driven checks of the functions that read a jump target: whether it is an address, how it
 * divides into file and topic, what is handed to the desktop, and which target a link topic's name
 * and text give. Most rows are plain string work. The desktop and resolver tests first create real
 * files in a scratch directory, because their answers depend on what exists on disk.
 */
#include "jumps/jump_target.h"

#include "core/desktop_url.h"
#include "jumps/incoming_jumps.h"

#include "test_environment.h"

#include <QFile>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

TEST(JumpTarget, AddressesAreRecognisedByTheirScheme) {
    const struct {
        const char* text;
        bool url;
    } cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"ftp://host/f", true},
        {"MailTo:someone@example.com", true},
        {"http:/one-slash", false},
        {"https:x", false},
        {"file:///tmp/x", false},
        {"/notes/http://x", false},
        {"mailto", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isUrl(c.text), c.url) << c.text;
}

// A file must be given by an absolute path and exist; an address must have one of the recognised
// schemes. The file: form is refused even where the same path without it would be accepted.
TEST(JumpTarget, OnlyAddressesAndExistingFilesGoToTheDesktop) {
    const std::string dir = test::makeScratchDirectory("desktop");
    QFile file(QString::fromStdString(dir + "/a b.txt"));
    // Opening for writing creates the file, which is enough, as only its existence matters. The
    // blank in its name shows the encoding: "a b.txt" has to come back as a%20b.txt.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const struct {
        std::string target;
        std::string url; // empty: refused
    } cases[] = {
        {"http://example.org/a b", "http://example.org/a%20b"},
        {"HTTPS://example.org/", "https://example.org/"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"ftp://example.org/f", "ftp://example.org/f"},
        {dir + "/a b.txt", "file://" + dir + "/a%20b.txt"},
        {dir, "file://" + dir},
        {dir + "/missing.txt", ""},
        {"a b.txt", ""}, // relative names are never handed on
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"-e /bin/sh", ""},
        {"x; rm -rf ~", ""},
        {"http://[bad", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url = desktopUrlFor(c.target);
        // A refused target has no URL and becomes "", which is what the refused rows expect.
        // FullyEncoded keeps %20 in the text instead of showing a blank.
        EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded).toStdString() : "", c.url) << c.target;
    }
}

// hasTopic is what tells "a.trn::" from "a.trn", since the topic is empty for both. Later colons
// belong to the topic, so "a.trn::b::c" gives "b::c".
TEST(JumpTarget, SplitsAtTheFirstTwoColons) {
    const struct {
        const char* target;
        const char* file;
        const char* topic;
        bool hasTopic;
    } cases[] = {
        {"a.trn", "a.trn", "", false},  {"a.trn::Topic", "a.trn", "Topic", true},
        {"a.trn::", "a.trn", "", true}, {"a.trn::b::c", "a.trn", "b::c", true},
        {"::Topic", "", "Topic", true},
    };
    for (const auto& c : cases) {
        SplitJumpTarget split = splitJumpTarget(c.target);
        EXPECT_EQ(split.file, c.file) << c.target;
        EXPECT_EQ(split.topic, c.topic) << c.target;
        EXPECT_EQ(split.hasTopic, c.hasTopic) << c.target;
    }
}

TEST(JumpTarget, FileNamesAndTheTextWindowTopic) {
    EXPECT_TRUE(beginsWithDrive("/notes/a.trn"));
    EXPECT_FALSE(beginsWithDrive("notes/a.trn"));
    EXPECT_FALSE(beginsWithDrive(""));
    // The name must end in .trn, in either case and with its dot: "trn" alone and "a.trnx" are no
    // folder files.
    EXPECT_TRUE(isFolderFileName("/n/A.TRN"));
    EXPECT_TRUE(isFolderFileName("a.trn"));
    EXPECT_FALSE(isFolderFileName("a.trnx"));
    EXPECT_FALSE(isFolderFileName("trn"));

    EXPECT_TRUE(asksForTextWindow("OPENTXTWIN"));
    EXPECT_TRUE(asksForTextWindow("opentxtwin\"x\""));
    EXPECT_FALSE(asksForTextWindow("Budget"));
    // The search text starts at the quote directly after the keyword and keeps its quotes. A
    // missing closing quote is accepted, but a blank before the first quote gives no search text.
    EXPECT_EQ(textWindowSearchText("OPENTXTWIN\"find me\""), "\"find me\"");
    EXPECT_EQ(textWindowSearchText("OpenTxtWin\"x"), "\"x");
    EXPECT_EQ(textWindowSearchText("OPENTXTWIN"), "");
    EXPECT_EQ(textWindowSearchText("OPENTXTWIN \"x\""), "");
    EXPECT_EQ(textWindowSearchText("Budget\"x\""), "");
}

TEST(LinkTopics, AreKnownByTheirNamesPrefix) {
    const struct {
        const char* name;
        LinkTopicKind kind;
    } cases[] = {
        {"~~JumpFile Link to /n/a.txt", LinkTopicKind::jumpFile},
        {"~~jumpfile x", LinkTopicKind::jumpFile},
        {"~~JumpTrn Link to /n/a.trn::B", LinkTopicKind::jumpTrn},
        {"~~JUMPTXT notes", LinkTopicKind::jumpTxt},
        {"~~JUMPFILEx", LinkTopicKind::none}, // the blank belongs to the prefix
        {"~~Notes", LinkTopicKind::none},
        {"JUMPFILE x", LinkTopicKind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkTopicKind(c.name), c.kind) << c.name;
}

// Empty lines are skipped, but the first line holding anything ends the search, even when trimming
// leaves nothing of it. A jumpTxt target without a topic gets ::OPENTXTWIN added; an empty target
// stays empty.
TEST(LinkTopics, TheFirstNonEmptyLineIsTheTarget) {
    const struct {
        LinkTopicKind kind;
        const char* text;
        const char* target;
    } cases[] = {
        {LinkTopicKind::jumpFile, "/n/a.txt\r\n\r\nPut your comments here.", "/n/a.txt"},
        {LinkTopicKind::jumpFile, "\r\n\r\n \t/n/a.txt \t\r\nmore", "/n/a.txt"},
        {LinkTopicKind::jumpTrn, "/n/b.trn::Topic\nrest", "/n/b.trn::Topic"},
        {LinkTopicKind::jumpTxt, "notes.txt", "notes.txt::OPENTXTWIN"},
        {LinkTopicKind::jumpFile, "", ""},
        {LinkTopicKind::jumpFile, "\r\n\r\n", ""},
        {LinkTopicKind::jumpFile, "  \t\r\n/n/a.txt", ""}, // a blank first line: edited instead
        {LinkTopicKind::jumpTxt, " \r\nnotes.txt", ""},
        {LinkTopicKind::none, "/n/a.txt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linkTopicTarget(c.kind, c.text), c.target) << c.text;
}

} // namespace
} // namespace tarn

namespace tarn {

// [~JUMPTRN sub\b.trn] of older folders: the rename that carries jumps and `tarn links`
// find the file as following the jump does.
TEST(JumpFileResolver, TriesBackslashesAsSlashes) {
    const std::string dir = test::makeScratchDirectory("resolver");
    std::filesystem::create_directory(dir + "/sub");
    std::ofstream(dir + "/sub/b.trn") << "x";
    std::ofstream(dir + "/odd\\name.trn") << "x";
    // The test never creates a.trn: it only gives the directory that relative names start from.
    TJumpFileResolver resolver(dir + "/a.trn");
    EXPECT_EQ(resolver.resolved("sub\\b.trn"), dir + "/sub/b.trn");
    // A backslash is an ordinary character in a file name here, so a file that exists under the
    // name as written is found without turning it into a slash.
    EXPECT_EQ(resolver.resolved("odd\\name.trn"), dir + "/odd\\name.trn");
    EXPECT_EQ(resolver.resolved("sub\\gone.trn"), "");
    EXPECT_EQ(slashedJumpFile("a\\b\\c.txt"), "a/b/c.txt");
    // With no backslash there is no second name to try, and the result is empty rather than the
    // unchanged name.
    EXPECT_EQ(slashedJumpFile("a/b.txt"), "");
}

} // namespace tarn
