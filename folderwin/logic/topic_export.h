#pragma once

#include "folderwin/logic/transfer_options.h"

#include <string>
#include <vector>

// Exporting topics to a text file: per topic an optional heading (a blank line, the
// delimiter line, the name, a line of dashes, a blank line) and the text, each line
// broken at the break column when one is set.
namespace tarn {

class TFolderDocument;
class VTopic;

// The name the export's file dialog proposes: the folder's exportFile (normalised), else
// "UNTITLED.TXT" for an untitled folder, else the folder file's name with "TXT".
std::string proposedExportName(TFolderDocument& folder);

// Before writing over path: an existing file is replaced only when the user says so
// (text 73, titled 72); a read-only one is refused (text 286); the old file becomes the
// "BAK" file (an older one is deleted). False when the export ends here.
bool prepareExportFile(const std::string& path);

// Writes the topics (in the order given) to path with options and the folder's tab size;
// true on success, after which path becomes the folder's exportFile. Failures are
// reported: text 27 when the file cannot be made, the reader's message for a text that
// cannot be read, text 28 for a write error.
bool writeExport(TFolderDocument& folder, const std::vector<const VTopic*>& topics,
                 const std::string& path, const TExportOptions& options);

// The options of Save Selected Topics to Text File: all off but blankAround and dashLine
// when names are included, all off but noTopicName otherwise.
TExportOptions plainExportOptions(bool includeNames);

} // namespace tarn
