/*
 * Translates the general options record to dialog fields and back. Reading checks the tab size
 * first and stops there if it is refused, so a rejected form changes nothing; after that the font
 * and the check boxes are stored. Fonts are compared as FontChoice values, which is how an
 * unchanged font is recognised.
 */
#include "core/options_form.h"

#include "core/font_choice.h"
#include "core/messages.h"
#include "platform/dialog_service.h"

#include <cstdlib>

namespace tarn {
namespace {

constexpr std::uint16_t invalidTabSizeText = 138;

} // namespace

bool readTabSizeEntry(const std::string& text, int& size) {
    // Blanks around the number are allowed, as a number field reads them.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // A text of blanks alone has no first position, and the substring, whose bounds would be
    // meaningless then, is skipped.
    bool valid = first != std::string::npos;
    long value = 0;
    if (valid) {
        const std::string digits = text.substr(first, last - first + 1);
        char* end = nullptr;
        value = std::strtol(digits.c_str(), &end, 10);
        // The whole entry must be consumed: "8x" stops at the x and is refused. A number too long
        // for strtol comes back as the largest or smallest long and fails the range test.
        valid = *end == '\0' && value >= minimumTabSize && value <= maximumTabSize;
    }
    if (!valid) {
        errorBox(loadText(invalidTabSizeText), minimumTabSize, maximumTabSize);
        return false;
    }
    size = int(value);
    return true;
}

std::map<int, std::string> generalOptionsFields(const GeneralOptions& options) {
    using namespace genoptions;
    // The bare names are control ids and those after "options." are record members: tabSize is
    // 102, options.tabSize the value shown.
    return {
        {tabSize, std::to_string(options.tabSize)},
        {restoreDesktop, checkField(options.restoreDesktop != 0)},
        {noReorderConfirmation, checkField(options.noReorderConfirmation != 0)},
        {noMoveConfirmation, checkField(options.noMoveConfirmation != 0)},
        {noPathInTitles, checkField(options.hasFlag(flagNoPathInFolderTitles))},
        {noSaveConfirmation, checkField(options.hasFlag(flagNoSaveTopicConfirmation))},
        {font, FontChoice::fromLogFont(TLogFont::fromBytes(options.editorFont.data())).toField()},
    };
}

bool readGeneralOptionsFields(const std::map<int, std::string>& fields, GeneralOptions& options) {
    using namespace genoptions;
    int size = 0;
    if (!readTabSizeEntry(dialogField(fields, tabSize), size))
        return false;
    options.setTabSize(size);
    // The record is rewritten only for another font, so that an unchanged one keeps
    // every byte.
    const std::optional<FontChoice> chosen = FontChoice::fromField(dialogField(fields, font));
    // A malformed field gives nothing and leaves the font alone. An empty one is a choice of no
    // font and clears the record if a font was set.
    if (chosen &&
        *chosen != FontChoice::fromLogFont(TLogFont::fromBytes(options.editorFont.data())))
        chosen->toLogFont().toBytes(options.editorFont.data());
    // A stored word other than 0 shows as checked, but comes back from the dialog as exactly 1.
    options.restoreDesktop = checkFieldOn(fields, restoreDesktop) ? 1 : 0;
    options.noReorderConfirmation = checkFieldOn(fields, noReorderConfirmation) ? 1 : 0;
    options.noMoveConfirmation = checkFieldOn(fields, noMoveConfirmation) ? 1 : 0;
    // setFlag changes its own bit alone, so flagAlwaysOnTop, which has no field here, survives.
    options.setFlag(flagNoPathInFolderTitles, checkFieldOn(fields, noPathInTitles));
    options.setFlag(flagNoSaveTopicConfirmation, checkFieldOn(fields, noSaveConfirmation));
    return true;
}

} // namespace tarn
