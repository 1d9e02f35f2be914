/*
 * Picks the directory a file dialog opens in, runs the dialog and stores the directory of the file
 * chosen. Each directory that is proposed or remembered here goes through usable, which normalises
 * it and answers with an empty string when it is to be passed over. runFileDialog ties this
 * together: it completes the request, runs it and then remembers the choice.
 */
#include "core/file_dialog_directory.h"

#include "core/settings.h"
#include "platform/directories.h"
#include "platform/file_dialog_request.h"

#include <filesystem>

namespace tarn {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t directoryLength = 4095;

// The absolute, normalised form, symbolic links resolved as far as the path exists.
fs::path normalised(const std::string& path) {
    // With an error_code these calls report a failure instead of throwing it. If only the
    // resolving of links fails, the absolute path still serves.
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(path), error);
    if (error)
        return {};
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal();
}

// Compares component by component, so /a/bc does not count as lying in /a/b, which a plain text
// prefix would claim. The path must already be normalised; base is normalised here, and an empty
// one contains nothing.
bool within(const fs::path& path, const std::string& base) {
    if (base.empty())
        return false;
    const fs::path root = normalised(base);
    if (root.empty())
        return false;
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) // a trailing "/"
            continue;
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// The directory when it exists and is none of the program's own; else empty.
std::string usable(const std::string& directory) {
    if (directory.empty())
        return {};
    const fs::path path = normalised(directory);
    std::error_code error;
    if (path.empty() || !fs::is_directory(path, error))
        return {};
    // Both sides have their links resolved, so a link that leads into one of these directories is
    // turned down as well.
    if (within(path, settingsDirectory()) || within(path, dataDirectory()) ||
        within(path, buildDataDirectory()))
        return {};
    return path.string();
}

// Links are resolved before the last name is taken off: a linked file gives the directory of its
// target. The file itself need not exist.
std::string directoryOf(const std::string& file) {
    if (file.empty())
        return {};
    return normalised(file).parent_path().string();
}

} // namespace

std::string fileDialogStartDirectory(const std::string& documentPath) {
    if (std::string document = usable(directoryOf(documentPath)); !document.empty())
        return document;
    const std::string last =
        settingsFile().readString(sectionInit, keyLastDialogDirectory, "", directoryLength);
    // Checked again on reading, since the directory may have been removed since it was stored.
    if (std::string remembered = usable(last); !remembered.empty())
        return remembered;
    if (std::string documents = usable(documentsDirectory()); !documents.empty())
        return documents;
    return usable(userHomeDirectory());
}

void rememberFileDialogChoice(const std::string& chosenPath) {
    const std::string directory = usable(directoryOf(chosenPath));
    if (directory.empty())
        return;
    const std::string stored =
        settingsFile().readString(sectionInit, keyLastDialogDirectory, "", directoryLength);
    // Choosing again in the same directory causes no write.
    if (stored != directory)
        settingsFile().write(sectionInit, keyLastDialogDirectory, directory);
}

DialogResult runFileDialog(DialogRequest request, const std::string& documentPath) {
    // A proposed name in a directory passed over keeps only its own name.
    if (auto name = request.fields.find(filedialog::nameField); name != request.fields.end()) {
        // A bare name has no slash and is left alone, not resolved against the working directory.
        // With a slash, /gone/a.txt becomes a.txt when /gone does not exist.
        const std::size_t slash = name->second.rfind('/');
        if (slash != std::string::npos && usable(directoryOf(name->second)).empty())
            name->second.erase(0, slash + 1);
    }
    // The index operator adds the field when the request lacks it, so a missing and an empty start
    // directory are treated alike.
    std::string& start = request.fields[filedialog::directoryField];
    if (start.empty())
        start = fileDialogStartDirectory(documentPath);
    DialogResult result = runDialog(request);
    // Several chosen files come one a line, and the cut at the first line break keeps the first.
    // Without a break, find gives npos and the whole text is taken.
    if (const auto chosen = chosenFileName(result); chosen && !chosen->empty())
        rememberFileDialogChoice(chosen->substr(0, chosen->find('\n')));
    return result;
}

std::optional<std::string> chosenFileName(const DialogResult& result) {
    if (result.endCode != 1)
        return std::nullopt;
    return dialogField(result.fields, filedialog::nameField);
}

} // namespace tarn
