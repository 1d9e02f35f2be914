/*
 * Checks how search settings are stored in a fixed-size byte record and copied between an editor
 * window and the program. writeSearchSettings places two zero-filled text fields and little-endian
 * words at fixed offsets, and readSearchSettings turns the bytes back into an equal object.
 * Because the offsets are fixed, a long text has to be cut to its field so that it cannot run into
 * the flags behind it.
 */
#include "editors/logic/search_settings.h"

#include <gtest/gtest.h>

#include <array>

namespace tarn {
namespace {

using Record = std::array<std::uint8_t, TSearchSettings::recordSize>;

TSearchSettings sample() {
    TSearchSettings s;
    s.findText = "needle";
    s.searchFlags = 3;
    s.searchContents = 0;
    s.replaceText = "thread";
    s.replaceAll = 1;
    s.promptOnReplace = 1;
    s.replaceMode = 1;
    return s;
}

TEST(SearchSettingsRecord, FieldsSitAtTheirOffsets) {
    Record r;
    // The 0xEE filling makes leftover bytes visible: the zeros expected below must come from the
    // write itself.
    r.fill(0xEE);
    writeSearchSettings(sample(), r.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data()), 6), "needle");
    EXPECT_EQ(r[6], 0);
    EXPECT_EQ(r[254], 0); // the text field is zero-filled to its end
    EXPECT_EQ(r[255], 3); // searchFlags
    EXPECT_EQ(r[256], 0);
    EXPECT_EQ(r[257], 0); // searchContents
    EXPECT_EQ(r[258], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data() + 259), 6), "thread");
    EXPECT_EQ(r[513], 0);
    EXPECT_EQ(r[514], 1); // replaceAll, little-endian word
    EXPECT_EQ(r[515], 0);
    EXPECT_EQ(r[516], 1);
    EXPECT_EQ(r[518], 1);
    EXPECT_EQ(r[519], 0);
}

TEST(SearchSettingsRecord, RoundTripsAndDefaults) {
    Record r{};
    writeSearchSettings(sample(), r.data());
    EXPECT_EQ(readSearchSettings(r.data()), sample());

    TSearchSettings defaults;
    EXPECT_EQ(defaults.searchContents, 1);
    writeSearchSettings(defaults, r.data());
    EXPECT_EQ(r[257], 1);
    EXPECT_EQ(readSearchSettings(r.data()), defaults);
}

TEST(SearchSettingsRecord, TextsAreCutToTheirFields) {
    TSearchSettings s;
    s.findText = std::string(300, 'f');
    s.replaceText = std::string(255, 'r');
    Record r{};
    writeSearchSettings(s, r.data());
    EXPECT_EQ(r[254], 0);
    EXPECT_EQ(r[255], 0); // flags untouched by the long text
    const TSearchSettings back = readSearchSettings(r.data());
    // The field has 255 bytes and a write keeps the last one for the terminating zero, which
    // leaves 254 characters.
    EXPECT_EQ(back.findText, std::string(254, 'f'));
    EXPECT_EQ(back.replaceText, std::string(254, 'r'));
}

TEST(SearchSettingsRecord, UnterminatedTextStopsAtFieldEnd) {
    Record r{};
    std::fill(r.begin(), r.begin() + 255, std::uint8_t('x'));
    r[255] = 1;
    const TSearchSettings s = readSearchSettings(r.data());
    // Without a zero byte the read ends with the field, before the flags at offset 255. A text
    // read this way can be one character longer than a written one.
    EXPECT_EQ(s.findText.size(), 255u);
    EXPECT_TRUE(s.caseSensitive());
}

TEST(SearchSettingsRecord, EditorCopyLeavesFolderFieldsAlone) {
    TSearchSettings program;
    program.searchFlags = TSearchSettings::continueFromCurrentBit;
    program.searchContents = 0;
    TSearchSettings window = sample();
    window.findText = std::string(260, 'w');
    copyEditorSearchFields(window, program);
    EXPECT_EQ(program.findText, std::string(254, 'w'));
    EXPECT_EQ(program.searchFlags, 3); // case bit taken, continue bit kept
    EXPECT_EQ(program.searchContents, 0);
    EXPECT_EQ(program.replaceText, "thread");
    EXPECT_EQ(program.replaceMode, 1);

    // Clearing the case setting must carry over just as setting it did, again without touching the
    // continue bit.
    window.setCaseSensitive(false);
    copyEditorSearchFields(window, program);
    EXPECT_EQ(program.searchFlags, TSearchSettings::continueFromCurrentBit);
}

} // namespace
} // namespace tarn
