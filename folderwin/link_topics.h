#pragma once

#include <string>
#include <string_view>

namespace tarn {

// A double click (or Enter) in a topic list on a link topic, a topic whose name begins
// with "~~JUMPFILE ", "~~JUMPTRN " or "~~JUMPTXT ": records the folder's place (the topic
// selected in its list) on the jump chain and follows the first non-empty line of the
// topic's text, from the folder file's directory (none for a folder never saved). False,
// with nothing done, when the topic is no link topic or that line is blank: it is then
// opened for editing like any other topic.
// The topic's name is UTF-8, its text Windows-1252 as the folder holds it.
bool followLinkTopic(const std::string& folderFile, const std::string& topicName,
                     std::string_view text);

} // namespace tarn
