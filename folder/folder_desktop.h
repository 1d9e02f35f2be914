#pragma once

#include "folder/folder_file.h"
#include "folder/folder_header.h"
#include "folder/topic_record.h"

#include <cstdint>
#include <string>
#include <vector>

// A folder's desktop file: the folder file's name with the extension "tdk", holding the
// folder header and the editor state of its topics, written when a folder window closes
// without saving and deleted after a save. Version 6050 is written; 6049, 6048 and 6047
// are read, and an old "DSK" file is taken over under the "tdk" name. Every block (the
// header, each chunk of topic entries) is followed by its checksum word.
namespace tarn {

class TFolderDocument;

inline constexpr std::uint16_t folderDesktopVersion = 6050;
inline constexpr std::uint16_t folderDesktopVersion6049 = 6049;
inline constexpr std::uint16_t folderDesktopVersion6048 = 6048;
inline constexpr std::uint16_t folderDesktopVersion6047 = 6047;

struct TFolderDesktopEntry {
    std::string name; // Windows-1252, as in the folder
    TTopicRecord record;
    bool operator==(const TFolderDesktopEntry&) const = default;
};

struct TFolderDesktop {
    std::uint16_t version = folderDesktopVersion;
    TFolderHeader header;
    std::vector<TFolderDesktopEntry> entries;
};

enum class DesktopFileStatus {
    read,           // header read; entries up to the first damaged chunk
    missing,        // no file
    damaged,        // the header is short or fails its checksum: counts as absent
    unknownVersion, // counts as absent
};

// The desktop file's name for a folder file.
std::string folderDesktopName(const std::string& folderFile);

// Reads a desktop file (no "DSK" file is taken over).
DesktopFileStatus readFolderDesktopFile(const std::string& path, TFolderDesktop& desktop);
DesktopFileStatus parseFolderDesktop(const std::vector<std::uint8_t>& bytes,
                                     TFolderDesktop& desktop);

// When the folder has no "tdk" file but a "DSK" file whose first word is 6047 to 6050,
// that file becomes the "tdk" file.
void takeOverOldDesktopFile(const std::string& folderFile);

// Whether a topic's entry goes into the desktop file: its state flags are set, or the
// folder opens topics at their last position and the topic has a position or a stored
// selection.
bool topicKeptInDesktop(const TTopicRecord& record, const TFolderHeader& header);

// The file's bytes for the folder (version 6050, the header as it is now, chunks of five
// entries when the folder has topics).
std::vector<std::uint8_t> serializeFolderDesktop(const TFolderData& folder);

// Writes the folder's desktop file (windowRect brought up to date first) through a
// temporary file, and clears the desktop-changed mark. On failure the warning text 174
// is shown and the result is false; the folder file is never touched.
bool writeFolderDesktop(TFolderDocument& folder);
// Deletes the folder's desktop file.
void deleteFolderDesktop(const std::string& folderFile);

// The folder reader's use of the file (readFolderDesktop of folder_file.h): the header
// replaces the folder's except userOrder; each entry of a topic the folder has gives it
// its editor place and selection (record words 2 to 7), state flags (15) and icon place
// (16 and 17, -1 before version 6049). A missing, damaged or unknown file changes
// nothing.
bool applyFolderDesktop(TFolderData& folder, FolderDesktopPart part);

} // namespace tarn
