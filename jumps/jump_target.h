#pragma once

#include "core/url.h"

#include <cstddef>
#include <string>
#include <string_view>

// Jump targets: a file, optionally followed by "::" and a topic, as jump statements,
// link topics and the jump chain hand them to openJumpTarget; the pseudo topic
// OPENTXTWIN; addresses; and link topics, whose first line holds a target.
namespace tarn {

// The pseudo topic that asks for the file in the program's text file editor; a text in
// double quotes right after it is searched for in the opened file.
inline constexpr const char* openTextWindowTopic = "OPENTXTWIN";

// Targets of this many characters or more (and empty ones) are refused as invalid.
inline constexpr std::size_t jumpTargetLimit = 260;

struct SplitJumpTarget {
    std::string_view file;
    std::string_view topic; // empty when the target has no "::"
    bool hasTopic = false;  // the target has a "::"
};
// Cuts the target at its first "::".
SplitJumpTarget splitJumpTarget(std::string_view target);

// True when the file part is a full path ("begins with a drive letter" here): a relative
// one is taken from the directory of the folder file that holds the jump.
bool beginsWithDrive(std::string_view file);
// Folders written elsewhere separate relative paths with "\" (sub\other.trn): a file part
// that does not exist as written is tried in this form, with "/" for each "\". Empty when
// the file part holds no "\".
std::string slashedJumpFile(std::string_view file);

// True when the name ends in ".TRN" (any case): a folder file.
bool isFolderFileName(std::string_view name);

// True when the topic part begins with OPENTXTWIN (any case).
bool asksForTextWindow(std::string_view topic);
// The search text of such a topic: from the quotation mark right after OPENTXTWIN to
// the end (the quotes included); empty when there is none.
std::string_view textWindowSearchText(std::string_view topic);

// Topics whose names begin with "~~JUMPFILE ", "~~JUMPTRN " or "~~JUMPTXT " (any case)
// are links: their text's first line is followed instead of being opened.
enum class LinkTopicKind { none, jumpFile, jumpTrn, jumpTxt };
LinkTopicKind linkTopicKind(std::string_view topicName);

// The line of a link topic's text that holds its target: the first line that is not
// empty (after any CR and LF at the start), without blanks and tabs at either end; a
// view into text. Empty when that line is blank or the text has none.
std::string_view linkTopicTargetLine(std::string_view text);
// The target a link topic's text leads to: its target line, for a "~~JUMPTXT " topic
// followed by "::OPENTXTWIN". Empty when the line is: the topic is then opened for
// editing.
std::string linkTopicTarget(LinkTopicKind kind, std::string_view text);

} // namespace tarn
