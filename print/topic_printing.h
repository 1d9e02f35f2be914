#pragma once

#include "print/printer_device.h"

#include <optional>
#include <string>
#include <vector>

class QObject;

// The folder window's print commands on a folder document: Print All Topics, Print
// Selected Topics and Print List of Topics, with the PRINTOPTIONS dialog.
namespace tarn {

class TFolderDocument;

namespace printoptions {
inline constexpr const char* resource = "PRINTOPTIONS";
inline constexpr int titleControl = 101; // "&Title for printout:", at most 80 characters
inline constexpr int pageBreakControl = 102;
inline constexpr int titleLimit = 80;
} // namespace printoptions

// The title and the page-break choice of a printout of several topics (Windows-1252).
struct TopicPrintChoice {
    std::string title;
    bool pageBreak = false;
};

// The title proposed: the one kept for the folder, else its title, else its file name.
std::string proposedPrintTitle(TFolderDocument& folder);

// PRINTOPTIONS ("Print All Topics", or "Print Selected Topics" for selected), filled with
// the proposal and the folder's page-break choice. False on Cancel. A changed title or
// choice is kept in the folder's header, and the folder counts as changed.
bool askTopicPrintChoice(TFolderDocument& folder, bool selected, TopicPrintChoice& choice);

// What a folder print command prints and with what font.
struct TopicPrintJob {
    QObject* parent = nullptr;
    std::optional<PrintFont> font;
    int tabSize = 8;
};

// The folder's job: its topic editor font (folder_print_font.h) and tab size (8 when the
// header has none).
TopicPrintJob folderPrintJob(TFolderDocument& folder, QObject* parent);

// The list indices of the topics Print All Topics prints: all but those whose names begin
// with "~~".
std::vector<int> printableTopics(TFolderDocument& folder);

// True when pages were printed (see printPlainText). Print All Topics: every topic in list order
// except those whose names begin with "~~".
bool printAllTopics(TFolderDocument& folder, const TopicPrintJob& job);
// Print Selected Topics: the topics at these list indices.
bool printSelectedTopics(TFolderDocument& folder, const std::vector<int>& indices,
                         const TopicPrintJob& job);
// Print List of Topics: one line per topic name in list order.
bool printTopicList(TFolderDocument& folder, const TopicPrintJob& job);

// The topics printed with a choice already made (the tarn tool's options): several topics
// with the title and page-break choice and a table of contents, or a single one under
// its name when choice is null.
bool printTopicsWith(TFolderDocument& folder, const std::vector<int>& indices,
                     const TopicPrintChoice* choice, const TopicPrintJob& job);

} // namespace tarn
