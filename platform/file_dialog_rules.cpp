/*
 * Decides whether a name chosen in a file dialog may be taken and words the message when it may
 * not. The checks look at the file system at the moment of the call and change nothing; the
 * refusal they give is then passed with the same path and extension to get its text.
 */
#include "platform/file_dialog_rules.h"

#include "platform/file_dialog_request.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn::filedialog {
namespace {

bool endsWithNoCase(const std::string& text, const std::string& end) {
    // The size test comes first because a shorter text would put the start of the comparison
    // before the string.
    return text.size() >= end.size() &&
           ::strcasecmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare name belongs to the current directory; "/a.trn" gives "/" and "/d/a.trn" gives "/d".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

Refusal checkChosenFile(const std::string& path, unsigned flags,
                        const std::string& requiredExtension) {
    if (!requiredExtension.empty() && !endsWithNoCase(path, requiredExtension))
        return Refusal::wrongExtension;
    struct stat file {};
    // A directory of that name counts as no file, so fileMustExist refuses it and overwritePrompt
    // does not ask about it.
    const bool exists = ::stat(path.c_str(), &file) == 0 && !S_ISDIR(file.st_mode);
    if ((flags & fileMustExist) && !exists)
        return Refusal::fileMissing;
    struct stat directory {};
    if ((flags & pathMustExist) &&
        !(::stat(directoryOf(path).c_str(), &directory) == 0 && S_ISDIR(directory.st_mode)))
        return Refusal::directoryMissing;
    if ((flags & noReadOnlyReturn) && exists && ::access(path.c_str(), W_OK) != 0)
        return Refusal::readOnly;
    // Asked last, so the user is not offered a replacement that an earlier rule would refuse.
    if ((flags & overwritePrompt) && exists)
        return Refusal::replaceQuestion;
    return Refusal::none;
}

std::string refusalText(Refusal refusal, const std::string& path,
                        const std::string& requiredExtension) {
    switch (refusal) {
    case Refusal::wrongExtension:
        return path + "\nOnly files with the extension " + requiredExtension +
               " can be chosen here.";
    case Refusal::fileMissing:
        return path + "\nFile not found.\nPlease verify the correct file name was given.";
    case Refusal::directoryMissing:
        return path + "\nPath does not exist.\nPlease verify the correct path was given.";
    case Refusal::readOnly:
        return path + "\nThis file exists and is read-only.\nUse a different file name.";
    case Refusal::replaceQuestion:
        return path + " already exists.\nDo you want to replace it?";
    case Refusal::none:
        break;
    }
    return {};
}

} // namespace tarn::filedialog
