// tarn desktop and tarn state: what a folder's desktop file and the program state file
// hold, read through the program's own readers.

#include "cli/cli_support.h"

#include "app/logic/program_state_file.h"
#include "app/logic/startup_names.h"
#include "core/ansi_text.h"
#include "core/paths.h"
#include "editors/logic/search_settings.h"
#include "folder/folder_desktop.h"

#include <cstdio>
#include <string>

namespace tarn::cli {
namespace {

// The state flags of a topic entry in words.
std::string stateFlagNames(std::uint16_t flags) {
    // The order of this table is the order of the words in the output, whatever the value of the
    // bits: a topic with editorWasOpen and topOfList set gives "open,top". A bit without a row
    // here is left out of the text.
    static const struct {
        std::uint16_t bit;
        const char* name;
    } names[] = {
        {TTopicRecord::editorWasOpen, "open"},        {TTopicRecord::customPosition, "placed"},
        {TTopicRecord::editorMinimized, "minimized"}, {TTopicRecord::topOfList, "top"},
        {TTopicRecord::selectedInList, "selected"},
    };
    std::string text;
    for (const auto& name : names)
        if (flags & name.bit)
            text += text.empty() ? name.name : std::string(",") + name.name;
    // The dash keeps the state field from being blank when none of the bits above is set.
    return text.empty() ? "-" : text;
}

// The end of a sentence that the caller begins with the file's path. Callers deal with the missing
// and read statuses first, so whatever is not damaged is reported as an unknown version.
const char* statusProblem(bool damaged) {
    return damaged ? "is damaged" : "has a version this program does not know";
}

} // namespace

// Prints the desktop file alone: the folder itself is not opened here. Nothing goes to standard
// output until the file has been read in full, so a failure leaves only the message from complain.
int runDesktop(const Arguments& args) {
    if (args.operands.size() != 1) {
        complain("usage: tarn desktop FOLDER");
        return exitFailure;
    }
    const std::string folder = folderPath(args.operands[0]);
    // An old "DSK" file is shown as it is; the program takes it over when it opens the
    // folder.
    std::string path = folderDesktopName(folder);
    // The file under the current name wins when both are there. When neither is, path keeps the
    // current name, and that is the one the message below gives.
    if (!pathExists(path) && pathExists(withExtension(folder, "DSK")))
        path = withExtension(folder, "DSK");
    TFolderDesktop desktop;
    const DesktopFileStatus status = readFolderDesktopFile(path, desktop);
    // Handled apart from the other failures because statusProblem has no words for a missing file.
    if (status == DesktopFileStatus::missing) {
        complain(folder + " has no desktop file " + path);
        return exitFailure;
    }
    if (status != DesktopFileStatus::read) {
        complain("the desktop file " + path + " " +
                 statusProblem(status == DesktopFileStatus::damaged));
        return exitFailure;
    }
    const TFolderHeader& header = desktop.header;
    // The file's name is the system's bytes; names and titles inside are Windows-1252.
    std::printf("desktop file: %s\n", path.c_str());
    // Made after the path line because it treats what it is given as Windows-1252 text, which the
    // path is not.
    OutputText out(args.raw);
    out << "version: " << std::to_string(desktop.version) << '\n';
    out << "restore desktop: " << std::to_string(header.restoreDesktop) << '\n';
    const TWindowRect& rect = header.windowRect;
    out << "window: " << std::to_string(rect.x) << ' ' << std::to_string(rect.y) << ' '
        << std::to_string(rect.width) << ' ' << std::to_string(rect.height) << '\n';
    out << "active topic: " << header.activeTopic.str() << '\n';
    out << "topics: " << std::to_string(desktop.entries.size()) << '\n';
    // One line for each topic, with tabs between the fields and blanks between the numbers inside
    // a field. The icon field may be absent, so it comes last and the fields before it keep their
    // places.
    for (const TFolderDesktopEntry& entry : desktop.entries) {
        const TTopicRecord& r = entry.record;
        out << entry.name << "\tstate " << stateFlagNames(r.stateFlags);
        // The four numbers are shown only when the record says a position was set. Otherwise words
        // take their place, so the field is there in both cases.
        if (r.windowPositionSet())
            out << "\tat " << std::to_string(r.windowX) << ' ' << std::to_string(r.windowY) << ' '
                << std::to_string(r.windowWidth) << ' ' << std::to_string(r.windowHeight);
        else
            out << "\tat default place";
        out << "\tselection " << std::to_string(r.selectionStart) << ' '
            << std::to_string(r.selectionEnd);
        // Only -1 in both values means that there is no icon place. One other value is enough to
        // print the pair: -1 and 40 give "icon -1 40".
        if (r.desktopValue1 != -1 || r.desktopValue2 != -1)
            out << "\ticon " << std::to_string(r.desktopValue1) << ' '
                << std::to_string(r.desktopValue2);
        out << '\n';
    }
    return exitSuccess;
}

// Works like runDesktop, but the operand is optional and is used as given, without folderPath. The
// output mixes two encodings, so each string below must be written in the way that suits its kind.
int runState(const Arguments& args) {
    if (args.operands.size() > 1) {
        complain("usage: tarn state [FILE]");
        return exitFailure;
    }
    const std::string path = args.operands.empty() ? stateFilePath() : args.operands[0];
    const StateFileReading reading = readProgramStateFile(path);
    if (reading.status == StateFileStatus::missing) {
        complain("there is no program state file " + path);
        return exitFailure;
    }
    if (reading.status != StateFileStatus::read) {
        complain("the program state file " + path + " " +
                 statusProblem(reading.status == StateFileStatus::damaged));
        return exitFailure;
    }
    // These references point into reading, which must therefore live until the last line is
    // printed.
    const TProgramState& state = reading.state;
    const TProgramStateBlock& block = state.block;
    const GeneralOptions& options = block.options;
    // The new folder defaults and the search settings lie in the block as embedded data, so each
    // is unpacked into its own type before its fields can be printed.
    const TFolderHeader defaults = TFolderHeader::forNewFolder(block.newFolderDefaults.data());
    const TSearchSettings search = readSearchSettings(block.searchSettings.data());
    // Texts are stored as Windows-1252 bytes; paths as the system's bytes.
    OutputText out(true);
    // Taking a long makes flags and narrow integers print as digits: true comes out as 1, and a
    // character-sized field as its number.
    const auto number = [](long value) { return std::to_string(value); };
    // For the Windows-1252 texts only, since out passes bytes through unchanged. A path must not
    // go through it: the UTF-8 bytes C3 A9 of "é" would be converted a second time and come out as
    // "Ã©".
    const auto text = [&](const std::string& ansi) { return args.raw ? ansi : ansiToUtf8(ansi); };
    out << "state file: " << path << '\n';
    out << "version: " << number(state.version) << '\n';
    out << "restore desktop on startup: " << number(options.restoreDesktop) << '\n';
    out << "text files: word wrap " << number(options.wordWrap) << ", auto indent "
        << number(options.autoIndent) << ", tab size " << number(options.tabSize) << '\n';
    out << "long date format: " << number(options.useLongDateFormat) << '\n';
    out << "toolbar hidden: " << number(options.toolbarHidden)
        << ", status bar hidden: " << number(options.statusBarHidden) << '\n';
    out << "keep on top: " << number(options.hasFlag(flagAlwaysOnTop)) << '\n';
    // The header stores the opposite of what is printed last: userOrder 0 gives "sorted 1", any
    // other value "sorted 0".
    out << "new folders: word wrap " << number(defaults.newTopicWordWrap) << ", auto indent "
        << number(defaults.newTopicAutoIndent) << ", tab size " << number(defaults.tabSize)
        << ", sorted " << number(defaults.userOrder == 0) << '\n';
    // The quotes make an empty text, or blanks at either end of one, visible.
    out << "search: \"" << text(search.findText) << "\" case " << number(search.caseSensitive())
        << ", replace \"" << text(search.replaceText) << "\"\n";
    // The stored flag is the negative one, so zero means maximized. The four numbers are printed
    // in both cases.
    out << "frame: " << number(block.frameX) << ' ' << number(block.frameY) << ' '
        << number(block.frameWidth) << ' ' << number(block.frameHeight) << ", "
        << (block.notMaximized ? "normal" : "maximized") << '\n';
    out << "windows: " << number(long(state.windows.size())) << '\n';
    // The fields after the place depend on the window, so a reader of this output must go by the
    // word that begins a field and not by its column.
    for (const TDskFile& w : state.windows) {
        out << (w.isFolder ? "folder\t" : "text\t") << w.path << "\tat " << number(w.x) << ' '
            << number(w.y) << ' ' << number(w.width) << ' ' << number(w.height);
        if (w.minimized)
            out << "\tminimized, icon " << number(w.iconX) << ' ' << number(w.iconY);
        // Selection, word wrap and auto indent are shown for text windows only.
        if (!w.isFolder)
            out << "\tselection " << number(w.selectionStart) << ' ' << number(w.selectionEnd)
                << "\tword wrap " << number(w.wordWrap) << "\tauto indent " << number(w.autoIndent);
        if (w.active)
            out << "\tactive";
        out << '\n';
    }
    out << "recent files: " << number(long(state.recent.size())) << '\n';
    for (const TRecentFileEntry& entry : state.recent) {
        out << entry.path;
        // An entry without a title is the path alone, with no tab after it.
        if (!entry.title.empty())
            out << "\t" << text(entry.title);
        out << '\n';
    }
    return exitSuccess;
}

} // namespace tarn::cli
