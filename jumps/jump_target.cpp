/*
 * Takes jump targets apart and builds them by plain text work, without looking at the file system.
 * Statement and chain targets are cut at "::" by splitJumpTarget, while link topics go from
 * linkTopicKind to linkTopicTarget, which builds a target of the same form. Results returned as
 * views point into the caller's text, which must outlive them.
 */
#include "jumps/jump_target.h"

#include "core/ansi_case.h"

#include <algorithm>

namespace tarn {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

SplitJumpTarget splitJumpTarget(std::string_view target) {
    std::size_t colons = target.find("::");
    // Later pairs stay in the topic: "a.trn::B::C" gives file "a.trn" and topic "B::C".
    if (colons == std::string_view::npos)
        return {target, {}, false};
    return {target.substr(0, colons), target.substr(colons + 2), true};
}

bool beginsWithDrive(std::string_view file) {
    return !file.empty() && file.front() == '/';
}

std::string slashedJumpFile(std::string_view file) {
    if (file.find('\\') == std::string_view::npos)
        return {};
    std::string slashed(file);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    return slashed;
}

bool isFolderFileName(std::string_view name) {
    // The length test comes first because size() - 4 would wrap around for a shorter name.
    return name.size() >= 4 && ansiStartsWith(name.substr(name.size() - 4), ".TRN");
}

bool asksForTextWindow(std::string_view topic) {
    return ansiStartsWith(topic, openTextWindowTopic);
}

std::string_view textWindowSearchText(std::string_view topic) {
    constexpr std::size_t length = std::string_view(openTextWindowTopic).size();
    // OPENTXTWIN"abc" gives "abc" with its quotes; a blank before the first quote gives nothing.
    if (!asksForTextWindow(topic) || topic.size() <= length || topic[length] != '"')
        return {};
    return topic.substr(length);
}

LinkTopicKind linkTopicKind(std::string_view topicName) {
    if (ansiStartsWith(topicName, "~~JUMPFILE "))
        return LinkTopicKind::jumpFile;
    if (ansiStartsWith(topicName, "~~JUMPTRN "))
        return LinkTopicKind::jumpTrn;
    if (ansiStartsWith(topicName, "~~JUMPTXT "))
        return LinkTopicKind::jumpTxt;
    return LinkTopicKind::none;
}

std::string_view linkTopicTargetLine(std::string_view text) {
    std::size_t from = text.find_first_not_of("\r\n");
    if (from == std::string_view::npos)
        return {};
    // Without a line break the count is still at least the rest of the text, and substr stops at
    // its end. For "\r\n  a.txt \r\nb" the line is "  a.txt ", trimmed below to "a.txt".
    std::string_view line = text.substr(from, text.find_first_of("\r\n", from) - from);
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string linkTopicTarget(LinkTopicKind kind, std::string_view text) {
    if (kind == LinkTopicKind::none)
        return {};
    const std::string_view line = linkTopicTargetLine(text);
    if (line.empty())
        return {};
    std::string target(line);
    if (kind == LinkTopicKind::jumpTxt)
        target += std::string("::") + openTextWindowTopic;
    return target;
}

} // namespace tarn
