#pragma once

#include <QString>
#include <vector>

// "Jumps to This Topic": the list of the statements that lead to a topic, one a row
// (the topic it stands in, its line, the statement and, for another folder, that
// folder), from which one is chosen to be opened.
namespace tarn {

inline constexpr const char* jumpsToTopicResource = "JUMPSTOTOPIC";
// The list; its field holds the rows one a line, columns separated by tabs, and in the
// result the index of the chosen row (-1 for none).
inline constexpr int jumpsToTopicList = 100;
// The line above the list that says how many jumps lead to the topic.
inline constexpr int jumpsToTopicSummary = 101;

struct JumpListRow {
    QString topic;     // the topic holding the statement
    int line = 0;      // 1-based
    QString statement; // as written (a link topic: its target line)
    QString folder;    // empty for the topic's own folder
};

void registerJumpsToTopicDialog();

// The index of the row the user chose to open, -1 when the dialog was closed.
int runJumpsToTopicDialog(const QString& topic, const std::vector<JumpListRow>& rows);

} // namespace tarn
