#pragma once

#include <string>
#include <string_view>
#include <vector>

// The jump statements the program writes itself (names and paths are Windows-1252
// bytes; every "]" in them is escaped).
namespace tarn {

// "[~JUMP name]": a topic of the same folder (Copy ~JUMP Statement, topic drops).
std::string MakeJumpStatement(std::string_view name);
// "[~REF name]": the reference statement.
std::string MakeRefStatement(std::string_view name);
// "[~JUMPTRN folderFile::name]": a topic of another folder; folderFile is its full path
// (long form).
std::string MakeFolderJumpStatement(std::string_view folderFile, std::string_view name);
// "[~JUMPFILE path]": a dropped file; path is its full path (long form).
std::string MakeFileJumpStatement(std::string_view path);

// A name or path that ends in a backslash cannot be written into a statement: its
// backslash would escape the closing bracket, and the statement could never be followed
// (nor could a different escaping be told apart from what older statements hold). The
// caller makes no statement for such an argument and tells the user with
// refuseStatementFor (text 1180 naming it; the argument is Windows-1252).
bool statementCanHold(std::string_view argument);
void refuseStatementFor(std::string_view argument);

// The clipboard text of Copy ~JUMP Statement and of the reference statement: one
// statement alone, several each followed by CR LF.
std::string joinCopiedStatements(const std::vector<std::string>& statements);
// The text a drop onto a topic editor inserts: the statements separated by "\n", which
// the editor inserts as line breaks.
std::string joinDroppedStatements(const std::vector<std::string>& statements);

} // namespace tarn
