// The frame's side of jumps: following a jump's file target, Go Back on Jump Chain and the
// document operations Go Back uses.
#include "app/organizer_frame.h"

#include "core/ansi_text.h"
#include "core/url.h"
#include "jumps/jump_target.h"
#include "mdi/frame_services.h"

namespace tarn {

bool TOrganizerFrame::followJumpTarget(const std::string& target, const std::string& base) {
    // The length check comes first, so an invalid statement is reported even then.
    const SplitJumpTarget split = splitJumpTarget(target);
    if (!target.empty() && characterCount(target) < jumpTargetLimit && base.empty() &&
        !beginsWithDrive(split.file) && !isUrl(split.file))
        return false;
    return openJumpTarget(target, base);
}

void TOrganizerFrame::goBack() {
    jumps.GoBack(jumpOpener);
    RefreshButtons();
}

bool TOrganizerFrame::JumpOpener::openDocument(const std::string& path, const std::string& topic,
                                               std::uint16_t value, bool shellOpenOthers) {
    return frame_.openDocument(path, topic, value, shellOpenOthers);
}

bool TOrganizerFrame::JumpOpener::openJumpTarget(const std::string& target,
                                                 const std::string& baseFile) {
    return frame_.openJumpTarget(target, baseFile);
}

void TOrganizerFrame::JumpOpener::setCaretPositionToApply(std::int16_t caret) {
    caretPositionToApply = caret;
}

} // namespace tarn
