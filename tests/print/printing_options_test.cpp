// The 56-byte printing options record and the fields of GENPRINTDLG.
#include "core/general_options.h"
#include "print/printing_options.h"
#include "print/printing_options_fields.h"

#include <gtest/gtest.h>
#include <limits>

namespace tarn {
namespace {

TEST(PrintingOptionsTest, DefaultsAreTheStoredBytes) {
    // From byte 16 on, the settings are 16-bit words stored low byte first, so the pair 3, 0 at
    // bytes 24 and 25 is 3 lines before a title. The 16 zeros of the last row fill bytes 40 to 55.
    const std::array<std::uint8_t, 56> expected = {
        0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0x3E, // 0.25f x3
        0x00, 0x00, 0x80, 0x3E,                                                 // 0.25f
        1,    0,    1,    0,    0,    0,    0,    0, // underline, bold, italic, center
        3,    0,    2,    0,    3,    0,    1,    0, // before, after, keep, spacing
        0,    0,    0,    0,    0,    0,    0,    0, // no header, footer, date/time, contents
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0};
    EXPECT_EQ(TPrintingOptions::defaults().toBytes(), expected);
    // The same record is embedded in the general options at byte 240, so its 56 bytes must
    // reappear there unchanged at 240 to 295.
    const auto general = GeneralOptions::defaults().toBytes();
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), general.begin() + 240));
}

TEST(PrintingOptionsTest, EveryFieldHasItsPlaceAndReservedBytesStay) {
    std::array<std::uint8_t, 56> bytes{};
    // The factor 7 is odd, so these 56 bytes all differ, and none of them is zero. A field that is
    // swapped, dropped or cleared on the way through therefore shows up in the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 7 + 1);
    const TPrintingOptions read = TPrintingOptions::read(bytes.data());
    EXPECT_EQ(read.toBytes(), bytes);

    TPrintingOptions o = TPrintingOptions::defaults();
    o.leftMargin = 1.5f;
    o.bottomMargin = 2.0f;
    o.titleCentered = 1;
    o.spacing = 3;
    o.noContents = 1;
    const auto written = o.toBytes();
    // Floats are stored low byte first too, so the leading byte 0x3F of the left margin at offset
    // 0 lands in byte 3.
    EXPECT_EQ(written[3], 0x3F); // 1.5f = 0x3FC00000
    EXPECT_EQ(written[2], 0xC0);
    // The bottom margin is the fourth float and starts at byte 12, which puts its top byte at 15.
    EXPECT_EQ(written[15], 0x40); // 2.0f = 0x40000000
    EXPECT_EQ(written[22], 1);
    EXPECT_EQ(written[30], 3);
    EXPECT_EQ(written[38], 1);
    storePrintingOptions(o);
    EXPECT_EQ(currentPrintingOptions(), o);
    EXPECT_EQ(generalOptions().printingOptions, written);
    // The stored record belongs to the whole process, so the defaults are put back for the tests
    // that run afterwards.
    storePrintingOptions(TPrintingOptions::defaults());
}

TEST(PrintingOptionsDialogTest, FieldsShowTheRecordAndEmptyOutOfRangeValues) {
    TPrintingOptions o = TPrintingOptions::defaults();
    std::map<int, std::string> fields = genprint::dialogFields(o);
    EXPECT_EQ(fields[genprint::underline], "1");
    EXPECT_EQ(fields[genprint::italic], "0");
    EXPECT_EQ(fields[genprint::linesBefore], "3");
    EXPECT_EQ(fields[genprint::spacing], "1");
    EXPECT_EQ(fields[genprint::leftMargin], "0.25");
    // Values the dialog would not accept are shown as empty text, neither clamped nor printed as
    // they stand.
    o.linesAfterTitle = 9;
    o.topMargin = 3.0f;
    fields = genprint::dialogFields(o);
    EXPECT_EQ(fields[genprint::linesAfter], "");
    EXPECT_EQ(fields[genprint::topMargin], "");
}

TEST(PrintingOptionsDialogTest, EntriesOutsideTheirRangesAreRefusedInOrder) {
    // An empty entry is refused for the kept lines but accepted for a margin, and 2.00 is still a
    // valid margin while 2.5 is not.
    const struct {
        int control;
        const char* entry;
        bool taken;
    } cases[] = {
        {genprint::linesBefore, "1", false},     {genprint::linesBefore, "7", true},
        {genprint::linesAfter, "6", false},      {genprint::keepLines, "10", true},
        {genprint::keepLines, "", false},        {genprint::spacing, "0", false},
        {genprint::spacing, "3", true},          {genprint::leftMargin, "2.5", false},
        {genprint::rightMargin, "2.00", true},   {genprint::topMargin, "", true},
        {genprint::bottomMargin, "-0.1", false},
    };
    for (const auto& c : cases) {
        TPrintingOptions o = TPrintingOptions::defaults();
        std::map<int, std::string> fields = genprint::dialogFields(o);
        fields[c.control] = c.entry;
        // This valid change is the witness: the footer word is 0 by default and may become 1 only
        // when the whole set of fields is accepted.
        fields[genprint::noFooter] = "1";
        // The result is 0 on success and otherwise the id of the refused control.
        const int refused = genprint::readDialogFields(fields, o);
        EXPECT_EQ(refused, c.taken ? 0 : c.control) << c.control << " '" << c.entry << "'";
        EXPECT_EQ(o.noPageFooter, c.taken ? 1 : 0) << "nothing is stored when one is refused";
    }
    // The first refused field in the dialog's order is named.
    std::map<int, std::string> fields = genprint::dialogFields(TPrintingOptions::defaults());
    // Two entries are bad at once, and the kept lines come before the bottom margin in the dialog.
    fields[genprint::bottomMargin] = "9";
    fields[genprint::keepLines] = "1";
    TPrintingOptions o;
    EXPECT_EQ(genprint::readDialogFields(fields, o), genprint::keepLines);
    EXPECT_STREQ(genprint::numericControls()[2].name, "keep lines");
    EXPECT_STREQ(genprint::numericControls()[7].name, "margin");
}

TEST(PrintingOptionsDialogTest, PrintoutsTakeDefaultsForValuesOutsideTheRanges) {
    TPrintingOptions damaged = TPrintingOptions::defaults();
    damaged.spacing = 0;
    damaged.linesBeforeTitle = 60000;
    // NaN compares false with every bound, so a test for "too small or too large" alone would let
    // it through.
    damaged.leftMargin = std::numeric_limits<float>::quiet_NaN();
    damaged.topMargin = 1.75f;
    damaged.noContents = 1;
    // Fields are judged one by one: the bad ones fall back to their defaults, while the valid 1.75
    // margin and the contents word survive.
    const TPrintingOptions valid = genprint::withinRanges(damaged);
    EXPECT_EQ(valid.spacing, 1);
    EXPECT_EQ(valid.linesBeforeTitle, 3);
    EXPECT_EQ(valid.leftMargin, 0.25f);
    EXPECT_EQ(valid.topMargin, 1.75f);
    EXPECT_EQ(valid.noContents, 1);
}

} // namespace
} // namespace tarn
