/*
 * Tells link topics from ordinary ones and sends the window to a link's target, through two hooks
 * of the frame services.
 */
#include "folderwin/link_topics.h"

#include "core/ansi_text.h"
#include "jumps/jump_chain.h"
#include "jumps/jump_target.h"
#include "mdi/frame_services.h"

namespace tarn {

bool followLinkTopic(const std::string& folderFile, const std::string& topicName,
                     std::string_view text) {
    const LinkTopicKind kind = linkTopicKind(topicName);
    if (kind == LinkTopicKind::none)
        return false;
    const std::string target = ansiToUtf8(linkTopicTarget(kind, text));
    if (target.empty())
        return false;
    TFrameServices& frame = frameServices();
    // Each hook may be unset and is then skipped; the result is still true, since the topic is a
    // link.
    if (frame.pushJump)
        frame.pushJump(folderFile, topicName, TJumpInfo::listSelection, -1);
    if (frame.followJumpTarget)
        frame.followJumpTarget(target, beginsWithDrive(folderFile) ? folderFile : std::string());
    return true;
}

} // namespace tarn
