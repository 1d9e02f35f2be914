/*
 * Checks the numbered texts and the dialog descriptions against fixed expectations. The string
 * table tests go through stringTableText with exact samples, then unused numbers, then the whole
 * 16-bit range. The dialog tests fetch descriptions with findDialogResource and compare their
 * controls through expectControls. Both lookups must answer null for what they do not know. The
 * tests share no state and can run in any order.
 */
#include "resources/dialog_resources.h"
#include "resources/string_table.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tarn {
namespace {

struct TableCase {
    std::uint16_t number;
    const char* text;
};

TEST(StringTable, SampleTextsAreExact) {
    const TableCase cases[] = {
        {1, "%s Error"}, // lowest number
        {5,
         "Error detected due to possible memory shortage! Please try to save your work and exit."},
        {6, "File \"%s\" is too large and can't be handled by this program. Please use Windows "
            "Write, Wordpad, or another editor to look at the file."},
        {10, "Unable to write to file \"%s\"!\n\n*** Please check available disk space."},
        {11, "Untitled file has changed.  Save?"},
        {95, "%s Warning"},
        {145, "Press ESC to cancel operation: \"%s\""},
        {172, "Unable to display messages due to memory shortage!"},
        {315,
         "Total topics:\t%d\nVisible topics:\t%d to %d\nSelected topics:\t%d\nFolder file: %s"},
        {418, "Close the folder without saving any changes and try reopening it. "},
        {434, "TRNViewer\\shell\\open"},
        {938, "Exit the program"}, // highest number
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.number);
        const char* text = stringTableText(c.number);
        // A missing number ends the test here, so the cases after it go unchecked. The texts are
        // compared by content and still hold their %s and %d.
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(StringTable, UnusedNumbersGiveNothing) {
    // Includes the borders of the used range: 0 lies below the lowest number 1, 937 and 939 stand
    // on either side of 938, and 65535 is the largest 16-bit value.
    for (std::uint16_t number : {0, 19, 21, 25, 31, 44, 96, 354, 899, 907, 937, 939, 1000, 65535}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(stringTableText(number), nullptr);
    }
}

// Every text must fit a ring slot whole and be valid UTF-8.
TEST(StringTable, EveryTextFitsARingSlot) {
    // The counter must be wider than 16 bits: a std::uint16_t would wrap from 65535 to 0 and the
    // loop would not end.
    for (unsigned number = 0; number <= 0xFFFF; ++number) {
        const char* text = stringTableText(static_cast<std::uint16_t>(number));
        if (!text)
            continue;
        SCOPED_TRACE(number);
        // An unused number must give null, so an empty text counts as an error in the table.
        EXPECT_GT(std::strlen(text), 0u);
        // strlen counts bytes, not characters, and leaves out the terminating zero.
        EXPECT_LE(std::strlen(text), 255u);
        // fromUtf8 replaces malformed bytes with a substitute character, so a damaged text comes
        // back as different bytes.
        EXPECT_TRUE(QString::fromUtf8(text).toUtf8() == QByteArray(text));
    }
}

struct ControlExpectation {
    int id;
    ControlKind kind;
    int x, y, width, height;
};

// Finds each control by its id, so the order in the resource does not matter and controls that are
// not listed go unnoticed. A width of 0 in the list leaves both width and height unchecked.
void expectControls(const DialogResource& resource,
                    std::initializer_list<ControlExpectation> list) {
    for (const ControlExpectation& want : list) {
        SCOPED_TRACE(want.id);
        auto found = std::find_if(resource.controls.begin(), resource.controls.end(),
                                  [&](const ControlResource& c) { return c.id == want.id; });
        // A missing control leaves this function before the iterator is used; the calling test
        // goes on.
        ASSERT_NE(found, resource.controls.end());
        EXPECT_EQ(found->kind, want.kind);
        EXPECT_EQ(found->x, want.x);
        EXPECT_EQ(found->y, want.y);
        if (want.width) {
            EXPECT_EQ(found->width, want.width);
            EXPECT_EQ(found->height, want.height);
        }
    }
}

TEST(DialogResources, MessageDialogsHaveTheirSizesAndControls) {
    const DialogResource* error = findDialogResource("ERRORMSG");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->number, 4);
    EXPECT_EQ(error->width, 197);
    EXPECT_EQ(error->height, 125);
    EXPECT_STREQ(error->fontFace, "Arial");
    EXPECT_EQ(error->fontPoints, 8);
    expectControls(*error, {{101, ControlKind::Edit, 39, 12, 146, 71},
                            {1, ControlKind::DefaultButton, 80, 98, 0, 0},
                            {903, ControlKind::Picture, 9, 12, 0, 0}});

    const DialogResource* info = findDialogResource("INFOMSG");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->number, 9);
    EXPECT_EQ(info->height, 112);
    expectControls(*info, {{101, ControlKind::Edit, 39, 11, 146, 53},
                           {1, ControlKind::DefaultButton, 81, 83, 0, 0},
                           {904, ControlKind::Picture, 9, 11, 0, 0}});

    const DialogResource* question = findDialogResource("YESNOMSG");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->number, 18);
    expectControls(*question, {{101, ControlKind::Edit, 39, 11, 146, 53},
                               {6, ControlKind::DefaultButton, 31, 83, 0, 0},
                               {7, ControlKind::PushButton, 81, 83, 0, 0},
                               {2, ControlKind::PushButton, 130, 83, 0, 0},
                               {902, ControlKind::Picture, 9, 11, 0, 0}});

    // The comparison with the mask asks for all three bits together and allows other style bits.
    // Control 101 is known to exist in each dialog from the checks above.
    const unsigned bodyStyle = editReadOnly | editMultiLine | editAutoVScroll;
    for (const DialogResource* resource : {error, info, question})
        for (const ControlResource& control : resource->controls)
            if (control.id == 101) {
                EXPECT_EQ(control.style & bodyStyle, bodyStyle) << resource->name;
            }
}

TEST(DialogResources, FoundByNumberAndUnknownNamesGiveNothing) {
    // The decimal number and the name must lead to the same object, since the pointers are
    // compared. Names are case-sensitive, as the lower-case lookup shows.
    EXPECT_EQ(findDialogResource("18"), findDialogResource("YESNOMSG"));
    EXPECT_EQ(findDialogResource("4"), findDialogResource("ERRORMSG"));
    EXPECT_EQ(findDialogResource("errormsg"), nullptr);
    EXPECT_EQ(findDialogResource("5"), nullptr);
    EXPECT_EQ(findDialogResource(""), nullptr);
    // A resource known by its name only has no number to be found by.
    ASSERT_NE(findDialogResource("SEARCHREPLCANCEL"), nullptr);
    EXPECT_EQ(findDialogResource("0"), nullptr);
}

} // namespace
} // namespace tarn
