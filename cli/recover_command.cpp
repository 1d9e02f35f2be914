// tarn recover: the texts that a program which ended without closing its folders left in
// its working directories, listed or put back into their folder and saved.

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "folder/recovery.h"

#include <cstdio>
#include <ctime>

namespace tarn::cli {
namespace {

// The "?" stays when localtime_r cannot convert the value. A usual result such as 1970-01-01
// 00:00:00 takes 19 characters and the closing zero, well within the 32 bytes.
std::string localTime(std::int64_t seconds) {
    std::time_t time = std::time_t(seconds);
    std::tm parts{};
    char text[32] = "?";
    if (localtime_r(&time, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Only prints: the offers are neither applied nor discarded. Directories and damaged lines are
// escaped so that control characters in them cannot upset the layout.
void list(const std::vector<RecoveryOffer>& offers) {
    for (const RecoveryOffer& offer : offers) {
        std::printf("%s\n  from %s\n", recoveryFolderLabel(offer).c_str(),
                    escapeControlCharacters(offer.directory).c_str());
        for (const std::string& line : offer.damagedLines)
            std::printf("  damaged record line: %s\n", escapeControlCharacters(line).c_str());
        for (const SurvivingText& text : offer.texts) {
            // The bracketed note is a temporary string, but it lives until the whole printf call
            // is done, so its c_str() stays valid there. An empty note prints nothing, not even
            // brackets.
            std::string note = survivingTextNote(text);
            std::printf("  %s %8lld bytes  %s%s\n", localTime(text.changedAt).c_str(),
                        static_cast<long long>(text.size), survivingTextLabel(text).c_str(),
                        note.empty() ? "" : (" (" + note + ")").c_str());
        }
    }
}

// The order protects the texts: they are applied to the folder, the folder is saved, and only then
// are the recovery directories discarded. A return at any earlier step leaves them in place for
// another try.
int recoverInto(const std::string& argument) {
    const std::string path = folderPath(argument);
    // matching holds pointers into this vector, so offers must not grow, shrink or be reordered
    // while they are in use.
    std::vector<RecoveryOffer> offers = findRecoveryOffers({}, false);
    std::vector<RecoveryOffer*> matching;
    for (RecoveryOffer& offer : offers)
        if (offer.folderPath == path && offer.recoverable())
            matching.push_back(&offer);
    // Tested before the folder is opened, because openOrCreateFolder would otherwise make a new
    // folder for a path that has nothing to recover.
    if (matching.empty()) {
        complain("no unsaved texts of " + escapeControlCharacters(path) +
                 " to recover (see tarn recover --list)");
        return exitFailure;
    }
    // A folder file that is gone is made again under its name.
    bool created = false;
    auto folder = openOrCreateFolder(path, created);
    if (!folder)
        return exitFailure;
    // The results of applyRecovery are added up over all matching offers; zero means that none
    // reported a failure.
    int failures = 0;
    for (RecoveryOffer* offer : matching)
        failures += applyRecovery(*folder, *offer);
    // The folder is saved even when some texts failed, so those that did go in are kept.
    if (!saveOpenedFolder(*folder, path, created))
        return exitFailure;
    int kept = 0;
    for (RecoveryOffer* offer : matching) {
        // failures is the total, not this offer's own. With two offers and one failed text, both
        // directories are kept, the exit status is failure, and kept is 2. An offer that is not
        // wholly recoverable is kept even when failures is 0.
        if (failures == 0 && offer->whollyRecoverable()) {
            discardRecovery(*offer);
        } else {
            ++kept;
            complain("kept " + escapeControlCharacters(offer->directory) +
                     " for what could not be recovered");
        }
    }
    return failures == 0 && kept == 0 ? exitSuccess : exitFailure;
}

} // namespace

int runRecover(const Arguments& args) {
    // --list goes only without an operand. With a folder named as well, or with neither, the call
    // falls through to the usage message.
    if (args.list && args.operands.empty()) {
        list(findRecoveryOffers({}, false));
        return exitSuccess;
    }
    if (args.list || args.operands.size() != 1) {
        complain("usage: tarn recover --list | tarn recover FOLDER");
        return exitFailure;
    }
    return recoverInto(args.operands[0]);
}

} // namespace tarn::cli
