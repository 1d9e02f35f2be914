#pragma once

#include "folder/folder_header.h"
#include "folder/topic_dictionary.h"
#include "platform/locked_file.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Reading and writing folder files (".TRN"): version word, save counter, the 834-byte
// header and the topic records. Version 9049 is read and written; 9046, 9047 and 9048
// are read. Topic texts are not read: each topic records where its text is in the file.
namespace tarn {

inline constexpr std::uint16_t folderVersion = 9049;
inline constexpr std::uint16_t folderVersion9048 = 9048;
inline constexpr std::uint16_t folderVersion9047 = 9047;
inline constexpr std::uint16_t folderVersion9046 = 9046;
inline constexpr std::uint16_t recordMarker1 = 0xFE1A;
inline constexpr std::uint16_t recordMarker2 = 0xFF1A;
inline constexpr std::size_t maxTopicTextLength = 40767;

// The parts of a folder that its file holds, with the marks the reader sets.
struct TFolderData {
    std::string fileName; // full name of the folder file, shown in messages
    std::uint16_t saveCounter = 0;
    TFolderHeader header = TFolderHeader::forNewFolder();
    TTopicDictionary topics;
    bool modified = false;  // set by reading a 9048 file or renaming a duplicate
    bool converted = false; // read from 9046 or 9048 and the user agreed to convert
};

// What the reader and writer tell the folder's window. Every hook does nothing by
// default, so the model works without a window.
class TFolderFileObserver {
public:
    virtual ~TFolderFileObserver() = default;
    // Lets pending window events be processed; called once per topic.
    virtual void processPendingEvents() {}
    // The header has been read (and the desktop's copy applied, userOrder set): move
    // the window to windowRect, take the caption title and the list font size.
    virtual void headerRead(TFolderData&) {}
    // After every 20 topics read.
    virtual void topicCountChanged(TFolderData&) {}
    // After every 100 topics read: show the last added topic (list index).
    virtual void showReadProgress(TFolderData&, int /*lastIndex*/) {}
    // Before the header is written: bring windowRect up to date.
    virtual void updateWindowRect(TFolderData&) {}
};

// Delivers each topic's text to the writer (the folder's text store).
class TTopicTextSource {
public:
    virtual ~TTopicTextSource() = default;
    // Replaces text by the whole text of the topic; false when it cannot be read (the
    // message has been shown).
    virtual bool readText(const VTopic& topic, const TFileSpec& info, std::string& text) = 0;
    // The same without a copy where the source can give one: text stays valid until the
    // next call. By default through readText.
    virtual bool viewText(const VTopic& topic, const TFileSpec& info, std::string_view& text);

private:
    std::string viewed_;
};

// Reads texts that are still in the folder file fd, by their recorded range, after
// checking the length word before it (message 417 when it no longer matches). Texts
// in working files are the text store's.
class TFolderRangeTextSource : public TTopicTextSource {
public:
    TFolderRangeTextSource(int fd, std::string fileName)
        : fd_(fd), fileName_(std::move(fileName)) {}
    bool readText(const VTopic& topic, const TFileSpec& info, std::string& text) override;

private:
    int fd_;
    std::string fileName_;
};

// The applying of a folder's desktop file while it is read (folder_desktop.h): for the
// header part the desktop's copy of the header replaces folder.header except userOrder;
// otherwise its topic entries are applied. A folder without a desktop file is left as
// it is.
enum class FolderDesktopPart { header, topics };
using FolderDesktopReader = bool (*)(TFolderData& folder, FolderDesktopPart part);
bool readFolderDesktop(TFolderData& folder, FolderDesktopPart part);
// Installs another desktop reader (tests); null restores the desktop file's.
void setFolderDesktopReader(FolderDesktopReader reader);

// Reads the whole file from fd (from offset 0) into folder: header (for 9046 the
// folder's header stays), topics (added and appended to the topic list in file order)
// and their text locations. Shows messages 74, 75, 76, 120, 394 and 395; false on any
// failure, leaving folder partly filled. A file that another process shortens while it
// is read counts as damaged (76).
bool readFolderFile(TFolderData& folder, int fd, TFolderFileObserver* observer = nullptr);
// The same for the open folder file, through its shared mapping (LockedFile::mapping),
// which later readers of its texts then find in place.
bool readFolderFile(TFolderData& folder, const LockedFile& file,
                    TFolderFileObserver* observer = nullptr);

// Where the writer put one topic's text (list order).
struct TTextLocation {
    std::int32_t start = 0;
    std::int32_t end = -1;
};

// Writes version 9049, the save counter, the header and every topic of the topic list
// to fd (a new, empty file named fileName in messages) and fills newLocations with
// the texts' places in the new file. The topics still point at their old places: the
// caller applies newLocations (applyTextLocations) once the new file has replaced the
// old one. Non-empty texts not ending in LF get CR LF (unless that would pass the
// 40,767-byte limit). Shows message 28 ("Temporary") on a write error, or for a name or
// text that could not be read back; false on failure.
bool writeFolderFile(TFolderData& folder, int fd, const std::string& fileName,
                     TTopicTextSource& texts, std::vector<TTextLocation>& newLocations,
                     TFolderFileObserver* observer = nullptr);
// A text as the writer stores it: a non-empty text not ending in LF gets CR LF, where
// that still fits the 40,767-byte limit.
void addFinalLineBreak(std::string& text);
// True when the writer adds CR LF to the text.
bool needsFinalLineBreak(std::string_view text);

// Points the topic list's entries at the places newLocations gives (list order); texts
// they held are dropped, the file has them now.
bool applyTextLocations(TTopicDictionary& topics, const std::vector<TTextLocation>& locations);

// Reads only names and text locations from the folder file fd and points the folder's
// topics at them again (after a failed Save As). Fails without a message on an
// unrecognized version, a name that is not a topic, a damaged record or a text beyond
// the end of the file.
bool rescanTextLocations(TFolderData& folder, int fd);

// The name a duplicate topic is renamed to: the first 241 bytes of name followed by
// " (Part %.3d.00)" with number.
std::string duplicateTopicName(std::string_view name, int number);

} // namespace tarn
