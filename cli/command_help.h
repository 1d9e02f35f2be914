#pragma once

#include <string>
#include <string_view>

// The help of one tarn subcommand (tarn COMMAND --help), taken from tarn's usage text so
// that the two never disagree. The usage text lists each subcommand as an entry: a line
// of two blanks, the synopsis (the subcommand's name and its arguments) and, after two or
// more blanks, the start of its description, continued on lines indented further. A
// subcommand may have several entries (tarn recover --list, tarn recover FOLDER).
namespace tarn::cli {

// "usage: tarn [--yes] SYNOPSIS" for each entry of the subcommand, then the entries as the
// usage text shows them; empty when the usage text has no entry for the subcommand.
std::string commandHelp(std::string_view usage, std::string_view command);

} // namespace tarn::cli
