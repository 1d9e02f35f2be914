#pragma once

#include <string>

// The execute strings of the DDE service, taken apart: the command name, matched whole
// without regard to case, and its argument.
namespace tarn {

struct DdeCommand {
    enum class Kind { noAction, restoreMin, openFile, openTopic, unknown };
    Kind kind = Kind::unknown;
    // OpenFile: the path; OpnTopic: the target after the caret prefix.
    std::string argument;
    // OpnTopic "::00123 target": the caret position, else -1.
    int caret = -1;
};

// "NoDdeAction" and "RestoreMin" alone or followed by an argument in parentheses;
// "OpenFile(\"path\")" and "OpnTopic(\"target\")", the closing quote and parenthesis
// dropped when present. Anything else is unknown, "RestoreMinXYZ" too.
DdeCommand parseDdeCommand(const std::string& text);

// A target that begins with "::" and five digits carries a caret position: the digits
// are the position and the first eight characters are skipped. Returns the target that
// remains; *caret is set to the position, else left unchanged.
std::string takeCaretPrefix(const std::string& target, int* caret);

// The command line's target (after any caret prefix) as the program follows it: a file
// that is neither a folder file nor an address, named without a topic, opens in the
// program's own text file editor ("::OPENTXTWIN" is appended). The same rule holds
// whether the program starts with the command line or hands it to the running one.
std::string commandLineTarget(const std::string& target);

} // namespace tarn
