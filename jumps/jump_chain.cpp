/*
 * Keeps jump places as a stack: PushJump appends to entries_, GoBack takes the newest off and
 * hands it to a TJumpOpener. The entry's kind picks the opener's call. The caret travels
 * separately, so it has to be set before that call and reset after it.
 */
#include "jumps/jump_chain.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "folder/collation.h"
#include "jumps/jump_target.h"

#include <new>

namespace tarn {

TJumpInfo::TJumpInfo(std::string_view file, std::string_view target, std::int16_t kind,
                     std::int16_t caret)
    : VString(file), target_(characterPrefix(target, targetLimit)), kind_(kind), caret_(caret) {}

bool TJumpChain::PushJump(std::string_view file, std::string_view target, std::int16_t kind,
                          std::int16_t caret) {
    if (file.empty() || file == "Untitled")
        return false;
    try {
        // The entry is made first, so that a failure leaves the chain as it was.
        auto entry = std::make_unique<TJumpInfo>(file, target, kind, caret);
        // With 51 entries the oldest 26 go and 25 stay, so a successful push leaves 26. The newest
        // entry survives the cut, so the comparison below still sees it.
        if (entries_.size() > cutAbove)
            entries_.erase(entries_.begin(), entries_.end() - std::ptrdiff_t(keptByCut));
        if (!entries_.empty()) {
            const TJumpInfo& last = *entries_.back();
            // Paths name files as the file system does (with case); topic names do not.
            if (last.file() == entry->file() && sameTopicName(last.target(), entry->target()) &&
                last.kind() == kind && last.caret() == caret)
                return false;
        }
        entries_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(5));
        return false;
    }
    return true;
}

bool TJumpChain::GoBack(TJumpOpener& opener) {
    if (entries_.empty())
        return false;
    // Moved out before the opener runs: the strings passed to it stay valid even if the chain
    // changes meanwhile.
    std::unique_ptr<TJumpInfo> entry = std::move(entries_.back());
    entries_.pop_back();
    opener.setCaretPositionToApply(entry->caret());
    if (entry->kind() == TJumpInfo::listSelection) {
        opener.openDocument(entry->file(), entry->target(), 1, false);
    } else {
        std::string base = beginsWithDrive(entry->file()) ? entry->file() : std::string();
        opener.openJumpTarget(entry->file() + "::" + entry->target(), base);
    }
    // The opener's results are not looked at: true means an entry was used up, even if its place
    // did not open.
    opener.setCaretPositionToApply(-1);
    return true;
}

} // namespace tarn
