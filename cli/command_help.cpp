#include "cli/command_help.h"

#include <vector>

namespace tarn::cli {
namespace {

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// An entry's first line: two blanks, then a lower-case letter (options begin with "-").
bool beginsEntry(std::string_view line) {
    return line.size() > 2 && line.substr(0, 2) == "  " && line[2] >= 'a' && line[2] <= 'z';
}

bool continuesEntry(std::string_view line) {
    return line.size() > 3 && line.substr(0, 3) == "   ";
}

// The synopsis of an entry's first line: up to the first run of two blanks.
std::string_view synopsisOf(std::string_view line) {
    line.remove_prefix(2);
    return line.substr(0, line.find("  "));
}

std::string_view nameOf(std::string_view synopsis) {
    return synopsis.substr(0, synopsis.find(' '));
}

} // namespace

std::string commandHelp(std::string_view usage, std::string_view command) {
    std::string synopses, entries;
    const std::vector<std::string_view> lines = linesOf(usage);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!beginsEntry(lines[i]) || nameOf(synopsisOf(lines[i])) != command)
            continue;
        std::string synopsis(synopsisOf(lines[i]));
        // A synopsis too long for its line goes on in bracketed options below it, up to
        // the line where its description begins.
        bool described = lines[i].size() > synopsis.size() + 2;
        entries += lines[i];
        entries += '\n';
        while (!described && i + 1 < lines.size() && continuesEntry(lines[i + 1])) {
            std::string_view more = lines[i + 1];
            more.remove_prefix(more.find_first_not_of(' '));
            if (more.empty() || more.front() != '[')
                break;
            const std::size_t gap = more.find("  ");
            described = gap != std::string_view::npos;
            synopsis += ' ';
            synopsis += more.substr(0, gap);
            entries += lines[++i];
            entries += '\n';
        }
        synopses += "usage: tarn [--yes] " + synopsis + '\n';
        while (i + 1 < lines.size() && continuesEntry(lines[i + 1])) {
            entries += lines[++i];
            entries += '\n';
        }
    }
    if (synopses.empty())
        return {};
    return synopses + '\n' + entries +
           "\n  --yes answers Yes to the program's questions (default: No); tarn --help lists\n"
           "  every command and option, and man tarn explains them.\n";
}

} // namespace tarn::cli
