/*
 * Translates between a folder header and the string fields of the options dialog, which are keyed
 * by control id. folderOptionsFields builds the fields to show; readFolderOptionsFields checks the
 * answer and writes it into the same header. Header values that contradict each other are reduced
 * on the way out to one checked choice for the opening position and one for the prefix.
 */
#include "folder/folder_options_form.h"

#include "core/ansi_text.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/options_form.h"
#include "core/settings.h"
#include "platform/dialog_service.h"

namespace tarn {
namespace {

constexpr std::uint16_t noRestoreFolderText = 421;

// The title without blanks, tabs, CR and LF at either end.
std::string trimmedTitle(const std::string& text) {
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

} // namespace

FontChoice folderEditorFont(const TFolderHeader& header) {
    return FontChoice::fromLogFont(header.editorFont, header.editorFontPoints);
}

void setFolderEditorFont(TFolderHeader& header, const FontChoice& font) {
    header.editorFont = font.toLogFont();
    header.editorFontPoints = std::int16_t(font.empty() ? 0 : font.points);
}

std::map<int, std::string> folderOptionsFields(const TFolderHeader& header, bool neverSaved) {
    using namespace tarnoptions;
    // Each choice masks the ones after it: a header with both openAtLastPosition and openOnTop set
    // shows only the first, and prefixDateTime hides the plain date bit, so exactly one button of
    // each set is checked.
    const bool atLast = header.openAtLastPosition != 0;
    const bool onTop = !atLast && header.openOnTop != 0;
    const bool withTime = header.prefixDateTime != 0;
    const bool date = !withTime && (header.prefixFlags & TFolderHeader::prefixDate) != 0;
    return {
        {folderTitle, neverSaved ? std::string(untitled) : ansiToUtf8(header.folderTitle.str())},
        {titleLocked, checkField(neverSaved)},
        {tabSize, std::to_string(header.tabSize > 0 ? header.tabSize : defaultTabSize)},
        {font, folderEditorFont(header).toField()},
        {openCascaded, checkField(!atLast && !onTop)},
        {openAtLastPosition, checkField(atLast)},
        {openOnTop, checkField(onTop)},
        {prefixNone, checkField(!date && !withTime)},
        {prefixDate, checkField(date)},
        {prefixDateTime, checkField(withTime)},
        {longDate, checkField(header.longDate != 0)},
        {restoreDesktop, checkField(header.restoreDesktop != 0)},
        {noOpenOnAdd, checkField(header.noOpenOnAdd != 0)},
        {noBackup, checkField((header.prefixFlags & TFolderHeader::noBackup) != 0)},
    };
}

bool readFolderOptionsFields(const std::map<int, std::string>& fields, TFolderHeader& header) {
    using namespace tarnoptions;
    int size = 0;
    // The one check that can refuse the answer comes before the first write, which is what leaves
    // the header unchanged on false.
    if (!readTabSizeEntry(dialogField(fields, tabSize), size))
        return false;
    header.tabSize = std::int16_t(size);
    const std::optional<FontChoice> chosen = FontChoice::fromField(dialogField(fields, font));
    // An unchanged choice is not written back, so the stored editorFont keeps its exact bytes
    // instead of being rebuilt from the FontChoice.
    if (chosen && *chosen != folderEditorFont(header))
        setFolderEditorFont(header, *chosen);
    // While the title is locked its field holds only the "Untitled" placeholder, so the stored
    // title is left alone.
    if (!checkFieldOn(fields, titleLocked))
        header.setFolderTitle(utf8ToAnsi(trimmedTitle(dialogField(fields, folderTitle))));
    header.openAtLastPosition = checkFieldOn(fields, openAtLastPosition) ? 1 : 0;
    header.openOnTop = checkFieldOn(fields, openOnTop) ? 1 : 0;
    header.restoreDesktop = checkFieldOn(fields, restoreDesktop) ? 1 : 0;
    if (header.restoreDesktop != 0 && readFlag(keyNoRestoreFolder))
        warningBox(loadText(noRestoreFolderText), iniFileName().c_str());
    header.noOpenOnAdd = checkFieldOn(fields, noOpenOnAdd) ? 1 : 0;
    // Only the two bits the dialog shows are rebuilt and the other six are kept: 0x85 with both
    // boxes off becomes 0x84.
    std::uint8_t flags =
        header.prefixFlags & ~(TFolderHeader::prefixDate | TFolderHeader::noBackup);
    if (checkFieldOn(fields, prefixDate))
        flags |= TFolderHeader::prefixDate;
    if (checkFieldOn(fields, noBackup))
        flags |= TFolderHeader::noBackup;
    header.prefixFlags = flags;
    header.prefixDateTime = checkFieldOn(fields, prefixDateTime) ? 1 : 0;
    header.longDate = checkFieldOn(fields, longDate) ? 1 : 0;
    return true;
}

} // namespace tarn
