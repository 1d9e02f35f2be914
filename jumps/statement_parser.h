#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Jump statements in topic texts: "[~JUMP Budget]", "[~REF Budget]",
// "[~JUMPTRN file::topic]", "[~JUMPFILE path]", "[~JUMPTXT path]" and the other keywords
// beginning with JUMP or REF (followed like JUMP). "[~JUMPTO …]" and "[~REFTO …]" (and
// every keyword beginning with them) are not followed. Keywords are matched without
// regard to case; a "]" inside the argument is written "\]".
//
// Texts are Windows-1252 bytes with CR LF line ends, so a byte index is the position the
// editor reports (a line break counts as two).
namespace tarn {

// How a found statement is followed.
enum class StatementKind {
    topicJump, // a topic of the same folder; the argument is the topic name
    fileJump,  // a file, optionally "::" and a topic (openJumpTarget)
    textJump,  // the same, with "::OPENTXTWIN" when the statement named no topic
};

// The keyword as written, for those that tell statements apart beyond their kind (the
// printout, the link listing).
enum class StatementKeyword {
    jump,     // JUMP and every other keyword beginning with JUMP
    ref,      // every keyword beginning with REF
    jumpTrn,  // JUMPTRN
    jumpFile, // JUMPFILE
    jumpTxt,  // JUMPTXT
};

struct JumpStatement {
    StatementKind kind = StatementKind::topicJump;
    StatementKeyword keyword = StatementKeyword::jump;
    // The argument as it is followed: unescaped; a topic jump keeps only what follows
    // the first "::" (when something follows it); a text jump without "::" ends in
    // "::OPENTXTWIN".
    std::string argument;
    int start = 0;         // position of the opening "["
    int end = 0;           // position of the closing "]"
    int argumentStart = 0; // position of the argument as written (at most end)
};

// The statement a double click at the caret follows (the caret is where the first click
// put it), or nothing. The statement must open on the caret's line before the caret and
// close at or after it on the same line, less than 349 characters past the caret; its
// argument (from the first blank among the statement's first 31 characters, else from
// its 32nd character) may hold at most 517 characters.
std::optional<JumpStatement> FindStatementAtCaret(std::string_view text, int caret);

// Every statement of the text that FindStatementAtCaret finds for some caret, in text
// order; one pass over the text.
void forEachFollowableStatement(std::string_view text,
                                const std::function<void(const JumpStatement&)>& found);

// The text with every "]" preceded by "\".
std::string EscapeBrackets(std::string_view text);
// The text with every backslash that stands directly before a "]" removed (left to
// right, so "\\]" becomes "\]").
std::string UnescapeBrackets(std::string_view text);

} // namespace tarn
