// The folder window's headless rules: the name Add Topic proposes and the viewer
// program taken from its registered command.
#include "folderwin/logic/topic_name_proposal.h"
#include "folderwin/logic/viewer_command.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Checks functions that need no window against fixed inputs. proposedTopicName turns the header's
// prefix settings and a given time into the start of a name; viewerProgramOf cuts the program out
// of a command that may be quoted or carry arguments.
TEST(TopicNameProposal, DatePrefixAndTime) {
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    TFolderHeader header;
    EXPECT_EQ(proposedTopicName(header, when, locale), QString());
    header.prefixFlags = TFolderHeader::prefixDate;
    // The expected text comes from the same locale, so the test does not depend on how that locale
    // writes a date.
    const QString shortDate = locale.toString(when.date(), QLocale::ShortFormat);
    EXPECT_EQ(proposedTopicName(header, when, locale), shortDate + " ");
    // prefixDate stays set; longDate only switches the format.
    header.longDate = 1;
    EXPECT_EQ(proposedTopicName(header, when, locale),
              locale.toString(when.date(), QLocale::LongFormat) + " ");
    // The time alone asks for the date as well.
    header.prefixFlags = 0;
    header.longDate = 0;
    header.prefixDateTime = 1;
    EXPECT_EQ(proposedTopicName(header, when, locale),
              shortDate + " " + locale.toString(when.time(), QLocale::ShortFormat) + " ");
}

TEST(ViewerCommand, ProgramOfTheRegisteredCommand) {
    struct Case {
        const char* command;
        const char* program; // null: none
    };
    // Without quotes the program can end at a blank or be the whole command; blanks inside quotes
    // belong to it.
    const Case cases[] = {
        {"short", nullptr},
        {"/usr/bin/trnview \"%1\"", "/usr/bin/trnview"},
        {"C:\\TOOLS\\TRNVIEW.EXE \"%1\" more", "C:\\TOOLS\\TRNVIEW.EXE"},
        {"/opt/viewer.exe --open", "/opt/viewer.exe"},
        {"\"/opt/my viewer/run\" %1", "/opt/my viewer/run"},
        {"/usr/local/bin/trnviewer", "/usr/local/bin/trnviewer"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> program = viewerProgramOf(c.command);
        if (c.program)
            EXPECT_EQ(program, std::string(c.program)) << c.command;
        else
            EXPECT_FALSE(program) << c.command;
    }
    // An empty topic name adds no argument at all.
    EXPECT_EQ(viewerArguments("/a/b.trn", ""), (std::vector<std::string>{"/a/b.trn"}));
    EXPECT_EQ(viewerArguments("/a/b.trn", "My topic"),
              (std::vector<std::string>{"/a/b.trn", "My topic"}));
}

} // namespace
} // namespace tarn
