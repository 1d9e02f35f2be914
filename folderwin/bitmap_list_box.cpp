/*
 * Shows a folder's topic list as a Qt list view and carries out the commands on it. Changes go
 * through the model, which works on the shared entries_, and the methods then repair what depends
 * on row numbers: selection, caret, scroll position and horizontal extent. While the list is not
 * interactive, topics are appended without becoming rows; SetInteractive(true) brings the model up
 * to date and measures the names. A font change runs through changeEvent, which renews the item
 * height and picture geometry first and the extent after them.
 */
#include "folderwin/bitmap_list_box.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "folder/collation.h"
#include "folder/folder_header.h"
#include "folderwin/bitmap_item_delegate.h"
#include "folderwin/topic_list_model.h"
#include "qtservices/dialog_units.h"
#include "qtservices/qt_dialog_service.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <new>
#include <unordered_set>

namespace tarn {
namespace {

constexpr std::uint16_t memoryShortageText = 5;

QFont listFont(int points) {
    QFont font(QStringLiteral("Arial"), std::clamp<int>(points, TFolderHeader::smallestListFont,
                                                        TFolderHeader::largestListFont));
    font.setWeight(QFont::Bold);
    return font;
}

// The selection of rows as few ranges as possible.
QItemSelection rowsSelection(const QAbstractItemModel& model, const std::vector<int>& rows) {
    // Expects ascending rows without duplicates: 2, 3, 4, 7 give the two ranges 2-4 and 7-7. Rows
    // out of order would still be selected, but in more ranges.
    QItemSelection selection;
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(model.index(rows[i], 0), model.index(rows[j], 0));
        i = j + 1;
    }
    return selection;
}

} // namespace

// The class declares entries_ before model_, so the entries exist when the model is built on them.
// The delegate becomes a Qt child of the list and goes with it.
TBitmapListBox::TBitmapListBox(TTopicDictionary& topics, QWidget* parent)
    : QListView(parent), entries_(topics), model_(new TTopicListModel(entries_, this)),
      delegate_(new TBitmapItemDelegate(*this)) {
    setControlId(this, listControlId);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAutoScroll(false);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFont(listFont(TFolderHeader::defaultListFont));
    setAccessibleName(QStringLiteral("List of topics"));
    // Measured before the delegate and the model are attached, so that the first layout already
    // finds an item height and a picture geometry, whether or not setFont raised a font change.
    updateMetrics();
    setItemDelegate(delegate_);
    setModel(model_);
}

TBitmapListBox::~TBitmapListBox() = default;

int TBitmapListBox::itemCount() const {
    return model_->rowCount();
}

const VTopic* TBitmapListBox::topicAt(int index) const {
    return model_->topicAt(index);
}

int TBitmapListBox::GetItemText(int index, std::string& name) const {
    const VTopic* topic = topicAt(index);
    // Without an item, name keeps what the caller had in it.
    if (!topic)
        return -1;
    name = topic->name();
    return int(name.size());
}

int TBitmapListBox::AddTopic(std::string_view name, bool afterSelection) {
    const int index = model_->addTopic(name, afterSelection, firstSelected());
    // An index of -1, as for a topic appended while loading, skips the measuring;
    // SetInteractive(true) measures the whole list later if horizontal scrolling is enabled.
    if (index >= 0 && extent_.offer(*topicAt(index), measure()))
        applyExtent();
    return index;
}

int TBitmapListBox::DeleteItem(int index) {
    const VTopic* topic = topicAt(index);
    if (!topic)
        return itemCount();
    // Nothing is measured here. RecheckHScroll does that once after a run of deletions, instead of
    // once for each deleted item.
    extent_.forget(topic);
    const int left = model_->removeItem(index);
    // A negative answer from the model is replaced by the current count, so the caller gets a
    // number of items in either case.
    return left < 0 ? itemCount() : left;
}

int TBitmapListBox::FindExact(std::string_view name, int start) const {
    return entries_.findExact(name, start);
}

int TBitmapListBox::FindPrefix(std::string_view text, int start) const {
    return entries_.findPrefix(text, start);
}

int TBitmapListBox::FindEntry(const VTopic* key, int first, int last) const {
    return entries_.findEntry(key, first, last);
}

void TBitmapListBox::RefreshItem(int index) {
    if (!topicAt(index))
        return;
    // The new name may be shorter than the one that set the extent, so the old maximum no longer
    // holds; RecheckHScroll finds the new one.
    extent_.forget();
    model_->refreshRow(index);
    setItemSelected(index, true);
}

bool TBitmapListBox::MoveSelection(MoveKind kind) {
    if (!entries_.userOrder())
        return false;
    std::vector<int> selected;
    try {
        selected = selectedItems();
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(memoryShortageText));
        return false;
    }
    const int target = moveSelectionTarget(kind, selected, itemCount());
    if (target < 0)
        return false;
    // With updates off, the moved rows and the new selection appear in one painting.
    // MoveSelectionTo catches a memory shortage in the move itself and returns false, so the
    // cursor and the updates are restored in that case too.
    setUpdatesEnabled(false);
    beginWaitCursor();
    const bool moved = MoveSelectionTo(target);
    endWaitCursor();
    setUpdatesEnabled(true);
    return moved;
}

bool TBitmapListBox::MoveSelectionTo(int target) {
    std::vector<int> selected;
    BlockMove move;
    try {
        selected = selectedItems();
        move = model_->moveSelectionTo(selected, target);
    } catch (const std::bad_alloc&) {
        errorBox("%s", loadText(memoryShortageText));
        return false;
    }
    if (move.empty())
        return false;
    // The rows selected before the move are now consecutive from blockStart: selected 1, 4, 6 with
    // blockStart 3 become rows 3, 4, 5. The selection is set anew because the old row numbers may
    // now belong to other topics.
    std::vector<int> block(selected.size());
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = move.blockStart + int(i);
    selectionModel()->select(rowsSelection(*model_, block), QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(move.blockStart), QAbstractItemView::EnsureVisible);
    // A move that leaves the order as it was still selects the block and scrolls to it; only the
    // answer differs, so that the caller does not take it for a change.
    return move.changesOrder();
}

bool TBitmapListBox::ToggleOrder() {
    beginWaitCursor();
    setUpdatesEnabled(false);
    // Remembers topics by key, because after the switch the same row number can mean another
    // topic.
    std::vector<const VTopic*> remembered;
    for (int row : selectedItems())
        remembered.push_back(topicAt(row));
    if (model_->toggleOrder()) {
        // One pass over the rows with a set lookup finds the remembered topics and gives their new
        // rows in ascending order, as rowsSelection wants them.
        const std::unordered_set<const VTopic*> wanted(remembered.begin(), remembered.end());
        std::vector<int> rows;
        for (int row = 0; row < itemCount(); ++row)
            if (wanted.count(topicAt(row)))
                rows.push_back(row);
        selectionModel()->select(rowsSelection(*model_, rows), QItemSelectionModel::ClearAndSelect);
        auto firstByName = std::min_element(remembered.begin(), remembered.end(),
                                            [](const VTopic* a, const VTopic* b) {
                                                return compareTopicNames(a->name(), b->name()) < 0;
                                            });
        // Nothing was selected when min_element returns end; the caret and the scroll position are
        // then left alone.
        if (firstByName != remembered.end()) {
            const int row = FindEntry(*firstByName);
            setCaretItem(row);
            setTopIndex(row);
        }
        topicCountChanged();
    } else {
        // The list is shown as it was; the remembered selection comes back.
        std::vector<int> rows;
        for (const VTopic* topic : remembered)
            rows.push_back(FindEntry(topic));
        // FindEntry gives rows in the order of remembered; they are sorted so that rowsSelection
        // can join neighbours.
        std::sort(rows.begin(), rows.end());
        selectionModel()->select(rowsSelection(*model_, rows), QItemSelectionModel::ClearAndSelect);
    }
    setUpdatesEnabled(true);
    endWaitCursor();
    return entries_.userOrder();
}

void TBitmapListBox::SetInteractive(bool on) {
    entries_.setInteractive(on);
    if (!on)
        return;
    // Topics appended while loading leave the model with fewer rows than there are entries. With
    // equal counts the reload is skipped, which also spares the present selection.
    if (model_->rowCount() != entries_.count())
        model_->reload();
    if (extent_.enabled()) {
        extent_.recompute(entries_.entries(), measure());
        applyExtent();
    }
    topicCountChanged();
}

bool TBitmapListBox::interactive() const {
    return entries_.interactive();
}

void TBitmapListBox::reloadItems() {
    model_->reload();
    if (extent_.enabled()) {
        extent_.recompute(entries_.entries(), measure());
        applyExtent();
    }
}

void TBitmapListBox::EnableHScroll() {
    extent_.enable(entries_.entries(), measure());
    applyExtent();
}

void TBitmapListBox::DisableHScroll() {
    horizontalScrollBar()->setValue(0);
    extent_.disable();
    applyExtent();
}

void TBitmapListBox::RecheckHScroll() {
    if (!extent_.needsRecheck())
        return;
    // Measuring again can make the extent smaller, so the list first goes back to its left edge.
    horizontalScrollBar()->setValue(0);
    extent_.recompute(entries_.entries(), measure());
    applyExtent();
}

int TBitmapListBox::GetTopIndex() const {
    if (itemCount() == 0)
        return -1;
    // A layout still waiting would let indexAt answer from old positions. The cast is needed
    // because running the layout is not a const operation, though the items stay as they are.
    const_cast<TBitmapListBox*>(this)->executeDelayedItemsLayout();
    // Scrolling goes by whole items, so the point just inside the top left corner lies in the
    // first shown row. If no item is found there, row 0 is the answer.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void TBitmapListBox::setTopIndex(int index) {
    if (index < 0 || index >= itemCount())
        return;
    executeDelayedItemsLayout();
    scrollTo(model_->index(index), QAbstractItemView::PositionAtTop);
}

int TBitmapListBox::GetLastVisible() const {
    return lastVisibleItem(GetTopIndex(), viewport()->height(), itemHeight_, itemCount());
}

std::vector<int> TBitmapListBox::selectedItems() const {
    std::vector<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    // The ranges come in no fixed order and may overlap: 5-6 followed by 2-3 would give 5, 6, 2,
    // 3. Callers rely on ascending rows, each named once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int TBitmapListBox::selectedCount() const {
    return int(selectedItems().size());
}

// Compares only the tops of the ranges and so needs no list of rows. AddTopic passes the result to
// the model as the place for afterSelection.
int TBitmapListBox::firstSelected() const {
    int first = -1;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection)
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

bool TBitmapListBox::isItemSelected(int index) const {
    return index >= 0 && index < itemCount() && selectionModel()->isRowSelected(index);
}

void TBitmapListBox::setItemSelected(int index, bool on) {
    if (index < 0 || index >= itemCount())
        return;
    selectionModel()->select(model_->index(index),
                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// An index without an item clears the selection but leaves the caret where it is, since
// clearSelection does not touch the current index.
void TBitmapListBox::selectOnlyItem(int index) {
    if (index < 0 || index >= itemCount()) {
        deselectAll();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

void TBitmapListBox::selectOnlyAndShow(int index) {
    selectOnlyItem(index);
    if (index >= 0 && index < itemCount())
        scrollTo(model_->index(index));
}

void TBitmapListBox::deselectAll() {
    selectionModel()->clearSelection();
}

void TBitmapListBox::setCaretItem(int index) {
    if (index >= 0 && index < itemCount())
        selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::NoUpdate);
}

void TBitmapListBox::selectAtTop(int index) {
    // The selection is cleared before the index is tested, so a negative index leaves nothing
    // selected. An index past the end has the same result, through selectOnlyItem.
    deselectAll();
    if (index < 0)
        return;
    setTopIndex(index);
    selectOnlyItem(index);
}

void TBitmapListBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Shift may be held, so capitals count as typed text; combinations with Ctrl or Alt go to the
    // view as commands.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && typed.size() == 1 && typed[0].isLetterOrNumber()) {
        const std::string ansi = utf8ToAnsi(typed.toStdString());
        // Only a character that converts to a single ANSI byte takes part in the search. Other
        // letters are accepted below without effect, so the base class does not act on them
        // either.
        if (ansi.size() == 1) {
            const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            const int found =
                typeAhead_.keyTyped(entries_, static_cast<unsigned char>(ansi[0]), now.count());
            if (found >= 0)
                selectAtTop(found);
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TBitmapListBox::changeEvent(QEvent* event) {
    QListView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMetrics();
        // Follows updateMetrics because measure() adds the picture width, which has just changed
        // with the font. applyExtent then runs even without horizontal scrolling, as the item
        // height has changed too.
        if (extent_.enabled())
            extent_.recompute(entries_.entries(), measure());
        applyExtent();
    }
}

void TBitmapListBox::setListFontPoints(int points) {
    setFont(listFont(points));
}

void TBitmapListBox::updateMetrics() {
    itemHeight_ = QFontMetrics(font()).height();
    // The picture geometry combines the list font's height with base units of the application's
    // font, so both fonts have a say in it.
    const QSize base = dialogBaseUnits(QApplication::font());
    geometry_ = notePictureGeometry(itemHeight_, base.width(), base.height());
}

void TBitmapListBox::applyExtent() {
    if (delegate_)
        delegate_->itemSizeChanged();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

THorizontalExtent::Measure TBitmapListBox::measure() const {
    // The metrics and the picture width are captured by value, so the returned function outlives
    // this call but keeps the font of now; a font change needs a new one. The picture width is
    // added for names without a picture as well.
    const QFontMetrics metrics(font());
    const int pictureWidth = geometry_.width;
    return [metrics, pictureWidth](const VTopic& topic) {
        return metrics.horizontalAdvance(QString::fromStdString(ansiToUtf8(topic.name()))) +
               pictureWidth;
    };
}

} // namespace tarn
