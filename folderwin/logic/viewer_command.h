#pragma once

#include <optional>
#include <string>
#include <vector>

// Show Folder in TRNViewer: the viewer program named by the registered open command, and
// the arguments it is started with (an argument vector: nothing passes through a shell).
namespace tarn {

// The program of a registered command longer than 8 characters: the text up to and
// including its first ".EXE" (any case), else its first word; a quoted program is taken
// without its quotes. Nothing for a shorter command or an empty program.
std::optional<std::string> viewerProgramOf(const std::string& command);

// The folder file, and the topic when one is given.
std::vector<std::string> viewerArguments(const std::string& folderFile, const std::string& topic);

} // namespace tarn
