#pragma once

#include "folderwin/logic/topic_list_entries.h"

#include <QAbstractListModel>

// The item model of a topic list: one row per entry of the folder's topic list, read
// from the dictionary's keys when asked (no names are copied). Changes to the entries
// go through the model so that the views hear of them.
namespace tarn {

class TTopicListModel : public QAbstractListModel {
    Q_OBJECT
public:
    TTopicListModel(TTopicListEntries& entries, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The topic's name as shown, for display and as the item's accessible text.
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The entry at row, null when out of range.
    const VTopic* topicAt(int row) const;

    // Puts the topic into the entries (TTopicListEntries::addTopic) and announces the row.
    int addTopic(std::string_view name, bool afterSelection, int firstSelected);
    // Takes the row out; the number of rows left, -1 when out of range.
    int removeItem(int row);
    // Moves the selected rows as one block to target, keeping the persistent indexes
    // (selection, current item) on their topics.
    BlockMove moveSelectionTo(const std::vector<int>& selected, int target);
    // Switches the order mode (TTopicListEntries::toggleOrder) and shows the new order.
    bool toggleOrder();
    // The row was renamed or its picture changed.
    void refreshRow(int row);
    // Shows the entries as they are now (after the folder changed its list itself).
    void reload();

private:
    TTopicListEntries& entries_;
    int rows_ = 0;
};

} // namespace tarn
