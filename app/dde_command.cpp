/*
 * Takes DDE execute strings and jump targets apart by comparing prefixes, without changing the
 * texts passed in. parseDdeCommand tries the bare commands first, then those with a quoted
 * argument, and passes an OpnTopic argument on to takeCaretPrefix. commandLineTarget works apart
 * from these and expects a target whose caret prefix is already gone.
 */
#include "app/dde_command.h"

#include "core/url.h"
#include "jumps/jump_target.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace tarn {
namespace {

// The name followed by the end of the text, a blank or an opening parenthesis.
bool namedCommand(const std::string& text, const char* name) {
    const std::size_t length = std::strlen(name);
    if (::strncasecmp(text.c_str(), name, length) != 0)
        return false;
    // The comparison has matched length characters, so text is at least that long and text[length]
    // can be read.
    return text.size() == length || text[length] == '(' || text[length] == ' ';
}

// The argument of NAME("argument"), without its closing quote and parenthesis.
bool quotedArgument(const std::string& text, const char* opening, std::string& argument) {
    const std::size_t length = std::strlen(opening);
    if (::strncasecmp(text.c_str(), opening, length) != 0)
        return false;
    argument = text.substr(length);
    // The two closing characters are cut only as a pair; without them the argument runs to the end
    // of the text.
    if (argument.size() >= 2 && argument.compare(argument.size() - 2, 2, "\")") == 0)
        argument.resize(argument.size() - 2);
    return true;
}

} // namespace

std::string takeCaretPrefix(const std::string& target, int* caret) {
    if (target.size() < 7 || target.compare(0, 2, "::") != 0)
        return target;
    int value = 0;
    for (std::size_t i = 2; i < 7; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(target[i])))
            return target;
        value = value * 10 + (target[i] - '0');
    }
    *caret = value;
    // "::00123 A.TRN" gives caret 123 and "A.TRN"; the eighth character is skipped unchecked. With
    // eight characters or fewer nothing is left.
    return target.size() > 8 ? target.substr(8) : std::string();
}

std::string commandLineTarget(const std::string& target) {
    const SplitJumpTarget split = splitJumpTarget(target);
    if (target.empty() || split.hasTopic || isUrl(split.file) || isFolderFileName(split.file))
        return target;
    return target + "::" + openTextWindowTopic;
}

DdeCommand parseDdeCommand(const std::string& text) {
    DdeCommand command;
    if (namedCommand(text, "NoDdeAction"))
        command.kind = DdeCommand::Kind::noAction;
    else if (namedCommand(text, "RestoreMin"))
        command.kind = DdeCommand::Kind::restoreMin;
    else if (quotedArgument(text, "OpenFile(\"", command.argument))
        command.kind = DdeCommand::Kind::openFile;
    else if (quotedArgument(text, "OpnTopic(\"", command.argument)) {
        command.kind = DdeCommand::Kind::openTopic;
        command.argument = takeCaretPrefix(command.argument, &command.caret);
    }
    return command;
}

} // namespace tarn
