#include "core/options_form.h"

#include "core/font_choice.h"
#include "core/messages.h"

#include <cstdlib>

namespace tarn {
namespace {

constexpr std::uint16_t invalidTabSizeText = 138;

std::string field(const std::map<int, std::string>& fields, int id) {
    auto found = fields.find(id);
    return found == fields.end() ? std::string() : found->second;
}

std::uint16_t checked(const std::map<int, std::string>& fields, int id) {
    return field(fields, id) == "1" ? 1 : 0;
}

std::string box(bool on) {
    return on ? "1" : "0";
}

} // namespace

bool readTabSizeEntry(const std::string& text, int& size) {
    // Blanks around the number are allowed, as a number field reads them.
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    bool valid = first != std::string::npos;
    long value = 0;
    if (valid) {
        const std::string digits = text.substr(first, last - first + 1);
        char* end = nullptr;
        value = std::strtol(digits.c_str(), &end, 10);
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
    return {
        {tabSize, std::to_string(options.tabSize)},
        {restoreDesktop, box(options.restoreDesktop != 0)},
        {noReorderConfirmation, box(options.noReorderConfirmation != 0)},
        {noMoveConfirmation, box(options.noMoveConfirmation != 0)},
        {noPathInTitles, box(options.hasFlag(flagNoPathInFolderTitles))},
        {noSaveConfirmation, box(options.hasFlag(flagNoSaveTopicConfirmation))},
        {font, FontChoice::fromLogFont(TLogFont::fromBytes(options.editorFont.data())).toField()},
    };
}

bool readGeneralOptionsFields(const std::map<int, std::string>& fields, GeneralOptions& options) {
    using namespace genoptions;
    int size = 0;
    if (!readTabSizeEntry(field(fields, tabSize), size))
        return false;
    options.setTabSize(size);
    // The record is rewritten only for another font, so that an unchanged one keeps
    // every byte.
    const std::optional<FontChoice> chosen = FontChoice::fromField(field(fields, font));
    if (chosen &&
        *chosen != FontChoice::fromLogFont(TLogFont::fromBytes(options.editorFont.data())))
        chosen->toLogFont().toBytes(options.editorFont.data());
    options.restoreDesktop = checked(fields, restoreDesktop);
    options.noReorderConfirmation = checked(fields, noReorderConfirmation);
    options.noMoveConfirmation = checked(fields, noMoveConfirmation);
    options.setFlag(flagNoPathInFolderTitles, checked(fields, noPathInTitles) != 0);
    options.setFlag(flagNoSaveTopicConfirmation, checked(fields, noSaveConfirmation) != 0);
    return true;
}

} // namespace tarn
