/*
 * Presents the folder's entries to Qt's views as a flat list and wraps each change in the
 * notifications Qt requires. rows_ is the number of rows the views have been told about; it may
 * differ from entries_.count() while a change is under way, and rowCount() and topicAt() go by it.
 * If the entries are changed without going through the model, reload() has to follow.
 */
#include "folderwin/topic_list_model.h"

#include "core/ansi_text.h"

namespace tarn {

TTopicListModel::TTopicListModel(TTopicListEntries& entries, QObject* parent)
    : QAbstractListModel(parent), entries_(entries), rows_(entries.count()) {}

int TTopicListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

const VTopic* TTopicListModel::topicAt(int row) const {
    return row < rows_ ? entries_.at(row) : nullptr;
}

QVariant TTopicListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return QVariant();
    const VTopic* topic = topicAt(index.row());
    if (!topic)
        return QVariant();
    return QString::fromStdString(ansiToUtf8(topic->name()));
}

Qt::ItemFlags TTopicListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

int TTopicListModel::addTopic(std::string_view name, bool afterSelection, int firstSelected) {
    const int index = entries_.addTopic(name, afterSelection, firstSelected);
    // The entries changed first (the place is only known then); the row count follows.
    const int row = index >= 0 ? index : rows_;
    // If the count did not grow, no row is announced. With five rows and a new topic at index 2,
    // row 2 is announced.
    if (entries_.count() > rows_) {
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
    }
    return index;
}

int TTopicListModel::removeItem(int row) {
    if (row < 0 || row >= rows_ || row >= entries_.count())
        return -1;
    beginRemoveRows(QModelIndex(), row, row);
    const int left = entries_.deleteItem(row);
    // Updated before endRemoveRows(), because views ask for the row count as soon as they are
    // notified.
    rows_ = entries_.count();
    endRemoveRows();
    return left;
}

BlockMove TTopicListModel::moveSelectionTo(const std::vector<int>& selected, int target) {
    // Must come before the entries change, so that views can note their positions in the old
    // order.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    BlockMove move = entries_.moveSelectionTo(selected, target);
    if (!move.empty()) {
        // Where each old row of the span went.
        std::vector<int> newRow(move.order.size());
        // order lists old rows by new place, and newRow is its inverse. With first 2 and order 3,
        // 4, 2, old row 3 goes to 2, 4 to 3 and 2 to 4.
        for (std::size_t i = 0; i < move.order.size(); ++i)
            newRow[std::size_t(move.order[i] - move.first)] = move.first + int(i);
        const QModelIndexList persistent = persistentIndexList();
        for (const QModelIndex& old : persistent) {
            const int offset = old.row() - move.first;
            if (offset >= 0 && offset < int(newRow.size()))
                changePersistentIndex(old, index(newRow[std::size_t(offset)], old.column()));
        }
    }
    // Sent even when nothing moved, to complete the announcement made above.
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return move;
}

bool TTopicListModel::toggleOrder() {
    // Unlike a block move, a reset invalidates persistent indexes, so views lose their selection
    // and current item.
    beginResetModel();
    const bool switched = entries_.toggleOrder();
    rows_ = entries_.count();
    endResetModel();
    return switched;
}

void TTopicListModel::refreshRow(int row) {
    if (row >= 0 && row < rows_)
        emit dataChanged(index(row), index(row));
}

void TTopicListModel::reload() {
    beginResetModel();
    rows_ = entries_.count();
    endResetModel();
}

} // namespace tarn
