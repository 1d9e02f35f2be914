#include "jumps/statement_parser.h"

#include "core/ansi_case.h"
#include "jumps/jump_target.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr std::size_t readPastCaret = 349; // text read beyond the caret
constexpr std::size_t keywordWindow = 31;  // where the blank before the argument may be
constexpr std::size_t argumentLimit = 517; // longest argument followed
constexpr std::size_t npos = std::string_view::npos;

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// True when text[at...] begins with prefix without regard to case.
bool hasPrefixAt(std::string_view text, std::size_t at, std::string_view prefix) {
    return ansiStartsWith(text.substr(at), prefix);
}

// A "[" that opens a statement that can be followed.
bool opensStatement(std::string_view text, std::size_t at) {
    if (hasPrefixAt(text, at, "[~JUMP"))
        return !hasPrefixAt(text, at, "[~JUMPTO");
    if (hasPrefixAt(text, at, "[~REF"))
        return !hasPrefixAt(text, at, "[~REFTO");
    return false;
}

bool closesStatement(std::string_view text, std::size_t at) {
    return text[at] == ']' && (at == 0 || text[at - 1] != '\\');
}

bool equalsNoCase(std::string_view text, std::string_view upper) {
    return text.size() == upper.size() && hasPrefixAt(text, 0, upper);
}

// The keyword runs from after "[~" to the first blank (or "]" or the line's end).
StatementKeyword keywordAt(std::string_view text, std::size_t at) {
    std::size_t from = at + 2, to = from;
    while (to < text.size() && text[to] != ' ' && text[to] != ']' && !isLineEnd(text[to]))
        ++to;
    std::string_view word = text.substr(from, to - from);
    if (equalsNoCase(word, "JUMPTRN"))
        return StatementKeyword::jumpTrn;
    if (equalsNoCase(word, "JUMPFILE"))
        return StatementKeyword::jumpFile;
    if (equalsNoCase(word, "JUMPTXT"))
        return StatementKeyword::jumpTxt;
    if (hasPrefixAt(word, 0, "REF"))
        return StatementKeyword::ref;
    return StatementKeyword::jump;
}

StatementKind kindOf(StatementKeyword keyword) {
    switch (keyword) {
    case StatementKeyword::jumpTrn:
    case StatementKeyword::jumpFile:
        return StatementKind::fileJump;
    case StatementKeyword::jumpTxt:
        return StatementKind::textJump;
    default:
        return StatementKind::topicJump;
    }
}

// After the first blank among the statement's first 31 characters, else its 32nd.
std::size_t argumentStartOf(std::string_view text, std::size_t at) {
    std::size_t window = std::min(text.size(), at + keywordWindow);
    for (std::size_t i = at; i < window; ++i)
        if (text[i] == ' ')
            return i + 1;
    return at + keywordWindow;
}

std::string preparedArgument(StatementKind kind, std::string_view argument) {
    switch (kind) {
    case StatementKind::topicJump: {
        std::size_t colons = argument.find("::");
        if (colons != npos && colons + 2 < argument.size())
            argument.remove_prefix(colons + 2);
        return UnescapeBrackets(argument);
    }
    case StatementKind::fileJump:
        return UnescapeBrackets(argument);
    case StatementKind::textJump: {
        std::string prepared = UnescapeBrackets(argument);
        if (prepared.find("::") == npos)
            prepared += std::string("::") + openTextWindowTopic;
        return prepared;
    }
    }
    return {};
}

// The walk over one line from `from` (at most the caret's line start), with text already
// cut to what is read past the caret.
std::optional<JumpStatement> walkLine(std::string_view text, std::size_t from, std::size_t caret) {
    std::size_t open = npos, argumentStart = 0;
    for (std::size_t i = from; i < text.size() && !isLineEnd(text[i]); ++i) {
        if (text[i] == '[' && i < caret && opensStatement(text, i)) {
            open = i;
            argumentStart = argumentStartOf(text, i);
            continue;
        }
        if (closesStatement(text, i)) {
            if (i >= caret) {
                if (open == npos)
                    return std::nullopt; // nothing can open before the caret any more
                JumpStatement statement;
                statement.keyword = keywordAt(text, open);
                statement.kind = kindOf(statement.keyword);
                std::string_view argument;
                if (i > argumentStart)
                    argument = text.substr(argumentStart, i - argumentStart);
                statement.argument = preparedArgument(statement.kind, argument);
                statement.start = int(open);
                statement.end = int(i);
                statement.argumentStart = int(std::min(argumentStart, i));
                return statement;
            }
            open = npos; // closed before the caret: not the one under it
            continue;
        }
        // An over-long argument drops its statement only, so that a later statement on
        // the line can still be followed.
        if (open != npos && i >= argumentStart && i - argumentStart + 1 > argumentLimit) {
            open = npos;
            if (i >= caret)
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string_view readWindow(std::string_view text, std::size_t caret) {
    return text.substr(0, std::min(text.size(), caret + readPastCaret));
}

// The last caret at which the statement opening at `at` is the candidate: the next
// opening or closing bracket on its line; npos when the line ends first.
std::size_t lastCaretOf(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size() && !isLineEnd(text[i]); ++i)
        if ((text[i] == '[' && opensStatement(text, i)) || closesStatement(text, i))
            return i;
    return npos;
}

} // namespace

std::optional<JumpStatement> FindStatementAtCaret(std::string_view text, int caret) {
    std::size_t at = std::min(text.size(), std::size_t(std::max(caret, 0)));
    std::size_t lineStart = at;
    while (lineStart > 0 && !isLineEnd(text[lineStart - 1]))
        --lineStart;
    return walkLine(readWindow(text, at), lineStart, at);
}

void forEachFollowableStatement(std::string_view text,
                                const std::function<void(const JumpStatement&)>& found) {
    // What comes before an opening bracket on its line does not change the walk from it
    // on, so each statement is walked from its own bracket with the last caret that
    // makes it the candidate (the one that reads furthest past its end).
    for (std::size_t at = text.find("[~"); at != npos; at = text.find("[~", at + 1)) {
        if (!opensStatement(text, at))
            continue;
        std::size_t caret = lastCaretOf(text, at);
        if (caret == npos)
            continue;
        if (auto statement = walkLine(readWindow(text, caret), at, caret))
            found(*statement);
    }
}

std::string EscapeBrackets(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        if (c == ']')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string UnescapeBrackets(std::string_view text) {
    if (text.find("\\]") == npos)
        return std::string(text);
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ']'))
            plain += text[i];
    return plain;
}

} // namespace tarn
