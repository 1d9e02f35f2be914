// tarn: the command-line face of the folder libraries. Every subcommand runs the code
// the program runs and shows the same numbered messages on standard error; questions
// are answered No unless --yes is given.

#include "cli/cli_support.h"
#include "cli/command_help.h"
#include "folder/working_directory.h"
#include "platform/console_dialog_service.h"
#include "platform/directories.h"

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// This text is also the source of the help for single commands: commandHelp picks a command's
// entries out of it. A command for which it finds none is reported as unknown when asked for
// --help, so a new row in the table below needs an entry here too.
const char* const usageText =
    "usage: tarn [--yes] COMMAND [--raw] ARGUMENTS\n"
    "       tarn COMMAND --help\n"
    "\n"
    "  ls FOLDER                  topic names in list order, one a line\n"
    "  cat [--raw] FOLDER TOPIC   the topic's text as stored\n"
    "  info FOLDER                version, save counter, topic count and header fields\n"
    "  check FOLDER               reads the whole folder, every text included\n"
    "  add FOLDER TOPIC [FILE]    adds a topic with the text of FILE or standard input\n"
    "                             (UTF-8; the folder is created when missing)\n"
    "  rm FOLDER TOPIC            removes a topic\n"
    "  rename [--with-jumps] FOLDER OLD NEW\n"
    "                             renames a topic; with --with-jumps the jump statements\n"
    "                             and link topics of the folder that lead to it are\n"
    "                             changed to the new name too\n"
    "  convert FOLDER             saves a folder of an earlier version as 9049\n"
    "  links FOLDER [--to TOPIC]  every jump in the topics: topic, kind (topic, reference,\n"
    "                             folder, file, text), target and ok or missing, separated\n"
    "                             by tabs; with --to only the jumps to that topic\n"
    "  grep [--case] [--names-only] FOLDER TEXT\n"
    "                             names of the topics whose name or text holds TEXT\n"
    "                             (ignoring case unless --case), in list order; exit\n"
    "                             status 1 when none does\n"
    "  recover --list             unsaved topic texts left by a program that ended\n"
    "                             without closing its folders\n"
    "  recover FOLDER             puts those of FOLDER back into it and saves it\n"
    "  print FOLDER -o OUT.pdf [--title T] [--page-break] [--from N --to M] [--list]\n"
    "        [TOPIC ...]          prints into a PDF file as the program prints: all topics\n"
    "                             with a table of contents (or the TOPICs named; with --list\n"
    "                             the list of topic names), pages N to M only when given,\n"
    "                             with the printing options of the program state file\n"
    "  desktop FOLDER             what the folder's desktop file holds: version, restore\n"
    "                             value, and each recorded topic with its state, place,\n"
    "                             selection and icon place\n"
    "  state [FILE]               what the program state file holds: version, options,\n"
    "                             the windows to restore and the recent files\n"
    "  import FOLDER FILE... [--delimiter TEXT] [--join] [--append] [--whole]\n"
    "                             imports text files as topics (the folder is created\n"
    "                             when missing): each line beginning with TEXT is\n"
    "                             followed by a topic's name, or with --whole each\n"
    "                             file is one topic; --join joins lines into\n"
    "                             paragraphs, --append adds a section to the topic\n"
    "                             of the same name; a new folder keeps the file's order\n"
    "  export FOLDER OUT [--delimiter TEXT] [--break COLUMN] [--no-names]\n"
    "         [--blank-lines] [--dashes] [TOPIC ...]\n"
    "                             writes the topics (all, or those named) to the text\n"
    "                             file OUT, each after TEXT (default /**TOPIC**/) and\n"
    "                             its name; an existing OUT is kept as OUT's .BAK\n"
    "  menu FILE                  the TarnMenu the file makes, as an indented outline:\n"
    "                             items with their command numbers, separators (----),\n"
    "                             column breaks (== column N ==) and submenus\n"
    "\n"
    "  --yes    answer Yes to the program's questions (default: No)\n"
    "  --raw    write names and texts as the stored Windows-1252 bytes, not UTF-8\n"
    "  --to     the topic whose incoming jumps tarn links lists; tarn print: the last page\n"
    "  --       ends the options (for topic names that begin with -)\n"
    "  --data-dir  print the directory of the program's shipped files and exit\n"
    "  --help   this text; after a command (tarn ls --help), that command's own help\n"
    "\n"
    "A FOLDER named without an extension that does not exist is FOLDER.trn.\n"
    "Changes are saved as the program saves: through FOLDER.$TR, keeping FOLDER.tbk.\n"
    "tarn desktop and tarn state fail when the file is missing, damaged or unknown.\n"
    "Exit status 0 on success, 1 on any failure (tarn links: a missing target; with\n"
    "--to, no jump to the topic).\n";

using namespace tarn::cli;

using Command = int (*)(const Arguments&);
using Flag = bool Arguments::*;
using Value = std::optional<std::string> Arguments::*;

// A command is reached through its row here and nowhere else. Each function gets the parsed
// Arguments and returns the exit status; checking the operands is left to the function.
constexpr std::pair<const char*, Command> commands[] = {
    {"ls", runList},         {"cat", runCat},     {"info", runInfo},       {"check", runCheck},
    {"add", runAdd},         {"rm", runRemove},   {"rename", runRename},   {"convert", runConvert},
    {"links", runLinks},     {"grep", runGrep},   {"recover", runRecover}, {"menu", runMenu},
    {"desktop", runDesktop}, {"state", runState}, {"import", runImport},   {"export", runExport},
    {"print", runPrint},
};

// The options without a value, and the member each sets.
constexpr std::pair<const char*, Flag> flagOptions[] = {
    {"--raw", &Arguments::raw},
    {"--list", &Arguments::list},
    {"--page-break", &Arguments::pageBreak},
    {"--join", &Arguments::join},
    {"--append", &Arguments::append},
    {"--whole", &Arguments::whole},
    {"--no-names", &Arguments::noNames},
    {"--blank-lines", &Arguments::blankLines},
    {"--dashes", &Arguments::dashes},
    {"--with-jumps", &Arguments::withJumps},
    {"--case", &Arguments::caseSensitive},
    {"--names-only", &Arguments::namesOnly},
};

// The options that take the next argument as their value, and the member it goes to.
constexpr std::pair<const char*, Value> valueOptions[] = {
    {"--to", &Arguments::toTopic},          {"-o", &Arguments::output},
    {"--title", &Arguments::title},         {"--from", &Arguments::from},
    {"--delimiter", &Arguments::delimiter}, {"--break", &Arguments::breakColumn},
};

// What the table holds under the name; null when it has no such name.
template <class Entry, std::size_t size>
Entry lookUp(const std::pair<const char*, Entry> (&table)[size], const std::string& name) {
    // A plain scan with an exact, case-sensitive comparison; the first match wins. The tables are
    // short enough to need no order.
    for (const auto& [key, entry] : table)
        if (name == key)
            return entry;
    // Entry is a function pointer or a pointer to member, and nullptr converts to both. A null
    // pointer to member differs from that of every real member, even the first one in the class,
    // so callers can test the result as a condition.
    return nullptr;
}

} // namespace

// Reads the whole command line first, then answers help and --data-dir, and only then looks up and
// runs a command. Options may stand before or after the command name, because the first argument
// that is not an option becomes the name and the later ones its operands.
int main(int argc, char** argv) {
    // These are only noted in the loop and acted on after it, so an error anywhere in the line
    // comes first: tarn --help --bogus reports the unknown option and prints no help.
    bool yes = false;
    bool help = false;
    bool showDataDirectory = false;
    bool optionsEnded = false;
    std::string commandName;
    Arguments args;
    // The untouched argument vector is kept beside the parsed form, since runPrint gives it to
    // execv, which needs the null pointer that ends argv.
    args.commandLine = argv;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Only the first -- is swallowed; a second one is an ordinary argument. Every option test
        // below asks for !optionsEnded, so tarn rm F -- -x yields the operands F and -x.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--yes") {
            yes = true;
        } else if (Flag flag = lookUp(flagOptions, arg); !optionsEnded && flag) {
            // Options are not tied to commands here: the member is set whichever command is named,
            // and each command reads the members it uses.
            args.*flag = true;
        } else if (Value value = lookUp(valueOptions, arg); !optionsEnded && value) {
            // Checked before i is advanced, so the value is never taken from beyond the last
            // argument.
            if (i + 1 == argc) {
                complain(arg + " needs a value");
                return exitFailure;
            }
            // The next argument is taken as it stands, even when it looks like an option: --title
            // --list sets the title to "--list" and lists nothing. When an option is repeated, the
            // last value wins.
            args.*value = argv[++i];
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            help = true;
        } else if (!optionsEnded && arg == "--data-dir") {
            showDataDirectory = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone - has only one character and so does not come here; it counts as a command
            // name or an operand, as does an empty argument.
            complain("unknown option " + arg + " (see tarn --help)");
            return exitFailure;
        } else if (commandName.empty()) {
            // An empty argument leaves the name empty, so the next one that is no option is taken
            // as the command.
            commandName = arg;
        } else {
            args.operands.push_back(arg);
        }
    }
    // Help that was asked for goes to standard output with success. The same text for a missing
    // command, further down, goes to standard error with failure.
    if (help && commandName.empty()) {
        std::fputs(usageText, stdout);
        return exitSuccess;
    }
    // Help is answered before --data-dir and before the command is looked up, so the command does
    // not run and its operands are not checked.
    if (help) {
        // The subcommand's own entries of the usage text.
        const std::string text = commandHelp(usageText, commandName);
        // The command table is not asked here: an empty result from commandHelp is what marks the
        // name as unknown.
        if (text.empty()) {
            complain("unknown command " + commandName + " (see tarn --help)");
            return exitFailure;
        }
        std::fputs(text.c_str(), stdout);
        return exitSuccess;
    }
    // Needs no command, and when one is given as well it is not run.
    if (showDataDirectory) {
        std::printf("%s\n", tarn::dataDirectory().c_str());
        return exitSuccess;
    }
    if (commandName.empty()) {
        std::fputs(usageText, stderr);
        return exitFailure;
    }
    // Looked up before the dialog service and the folder storage are set up, so a mistyped name
    // leaves with nothing to undo.
    Command command = lookUp(commands, commandName);
    if (!command) {
        complain("unknown command " + commandName + " (see tarn --help)");
        return exitFailure;
    }
    // console is a local object whose address is handed to setDialogService, so it has to outlive
    // every message the command shows. From here on there is no early return: each path must reach
    // the call that takes the pointer back.
    tarn::ConsoleDialogService console(yes);
    tarn::setDialogService(&console);
    // Has to come before the command, which may open folders as its first act.
    tarn::prepareFolderStorage(tarn::WorkingDirectoryMaker::tarn);
    // For tarn print this call does not return when the helper starts, because execv replaces the
    // process; the steps below then do not run here.
    int status = command(args);
    // Output that could not be written (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        // fflush reports a failure on the bytes still in the buffer, ferror one that an earlier
        // write met. Either turns a command's success into a failure, so a script does not take
        // cut-off output for a whole one.
        complain("the output could not be written");
        status = exitFailure;
    }
    // Taken back before console goes out of scope, so that code running after main, such as static
    // destructors, does not find a pointer to a dead object.
    tarn::setDialogService(nullptr);
    return status;
}
