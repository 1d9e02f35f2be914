/*
 * Builds bracketed jump statements from names and paths, and joins finished ones for the clipboard
 * or a drop. The builders share one helper that escapes the argument but accepts any text, so
 * statementCanHold has to be asked before them.
 */
#include "jumps/statement_texts.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "jumps/statement_parser.h"

namespace tarn {
namespace {

constexpr std::uint16_t textNoStatementForName = 1180;

// Only the argument is escaped: JUMP with the name a]b gives [~JUMP a\]b], whose last bracket
// alone closes it.
std::string statement(std::string_view keyword, std::string_view argument) {
    return "[~" + std::string(keyword) + " " + EscapeBrackets(argument) + "]";
}

} // namespace

std::string MakeJumpStatement(std::string_view name) {
    return statement("JUMP", name);
}

std::string MakeRefStatement(std::string_view name) {
    return statement("REF", name);
}

std::string MakeFolderJumpStatement(std::string_view folderFile, std::string_view name) {
    return statement("JUMPTRN", std::string(folderFile) + "::" + std::string(name));
}

std::string MakeFileJumpStatement(std::string_view path) {
    return statement("JUMPFILE", path);
}

bool statementCanHold(std::string_view argument) {
    // The empty test comes first because back() on an empty view is undefined.
    return argument.empty() || argument.back() != '\\';
}

void refuseStatementFor(std::string_view argument) {
    errorBox(loadText(textNoStatementForName), ansiToUtf8(argument).c_str());
}

std::string joinCopiedStatements(const std::vector<std::string>& statements) {
    // An empty list passes this test and yields an empty text.
    if (statements.size() == 1)
        return statements.front();
    std::string text;
    for (const std::string& s : statements)
        text += s + "\r\n";
    return text;
}

std::string joinDroppedStatements(const std::vector<std::string>& statements) {
    std::string text;
    for (std::size_t i = 0; i < statements.size(); ++i)
        text += (i ? "\n" : "") + statements[i];
    return text;
}

} // namespace tarn
