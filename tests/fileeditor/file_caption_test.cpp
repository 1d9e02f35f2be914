/*
 * Checks the two title rules of a text file window: its caption prefers the display name, then the
 * file name, then a fixed untitled text, and a print title is cut to a maximum length.
 */
#include "editors/logic/file_caption.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(FileCaption, TextFileCaptionRule) {
    struct Case {
        const char* fileName;
        const char* displayName;
        const char* caption;
    };
    const Case cases[] = {
        {"", "", "(Untitled Text File)"},
        {"/home/u/notes.txt", "", "/home/u/notes.txt"},
        {"/home/u/NOTES~1.TXT", "/home/u/Notes for me.txt", "/home/u/Notes for me.txt"},
        {"", "/shown/anyway.txt", "/shown/anyway.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textFileCaption(QString::fromUtf8(c.fileName), QString::fromUtf8(c.displayName)),
                  QString::fromUtf8(c.caption))
            << c.fileName;
}

TEST(FileCaption, PrintTitleIsAtMost31Characters) {
    EXPECT_EQ(printTitle("short"), "short");
    // 40 characters go in and the first 31 come out, without an ellipsis.
    EXPECT_EQ(printTitle(QString(40, 'x')), QString(31, 'x'));
}

} // namespace
} // namespace tarn
