#pragma once

#include "folderwin/logic/block_move.h"
#include "folderwin/logic/horizontal_extent.h"
#include "folderwin/logic/topic_list_drawing.h"
#include "folderwin/logic/topic_list_entries.h"

#include <QListView>
#include <QPixmap>
#include <string>
#include <string_view>
#include <vector>

// An owner-drawn, extended-selection list of a folder's topics: it shows the folder's
// topic list (the dictionary's keys in display order; it keeps no names of its own),
// draws a picture and the name of each item, moves blocks of selected items and selects
// by first letter. Changes to the folder's list go through it (or are followed by
// reloadItems) so that the view stays in step with the dictionary.
namespace tarn {

class TBitmapItemDelegate;
class TTopicListModel;

class TBitmapListBox : public QListView {
    Q_OBJECT
public:
    // The list is a child control with this id.
    static constexpr int listControlId = 101;

    // Shows topics' list, which must outlive the list box. Not interactive until
    // SetInteractive(true).
    TBitmapListBox(TTopicDictionary& topics, QWidget* parent = nullptr);
    ~TBitmapListBox() override;

    int itemCount() const;
    // The key of item index, null when there is none.
    const VTopic* topicAt(int index) const;
    // The name of item index into name; its length, or -1 when there is no such item.
    int GetItemText(int index, std::string& name) const;

    // Puts the dictionary's topic of that name into the list (see TTopicListEntries::
    // addTopic): its index, or -1 when it was appended while loading, the dictionary
    // lacks it or it is listed already.
    int AddTopic(std::string_view name, bool afterSelection);
    // Removes the item (the topic stays in the dictionary): the number of items left.
    int DeleteItem(int index);
    int FindExact(std::string_view name, int start = -1) const;
    int FindPrefix(std::string_view text, int start = -1) const;
    int FindEntry(const VTopic* key, int first = -1, int last = -1) const;
    // Draws the item again (after a rename) and selects it; forgets the widest name.
    void RefreshItem(int index);
    // The move commands, in user order only; message 5 when memory runs out. True when
    // some item came to another place.
    bool MoveSelection(MoveKind kind);
    // Places the selected items as one block at target; the block stays selected. True
    // when some item came to another place.
    bool MoveSelectionTo(int target);
    // Switches between sorted and user order; the selected topics stay selected and the
    // first of them by name comes to the top. The new user-order flag.
    bool ToggleOrder();
    // Loading ends (on): the list shows the folder's list as it is now and asks for the
    // topic count to be shown.
    void SetInteractive(bool on);
    bool interactive() const;
    // Shows the folder's list as it is now, after the folder changed it itself.
    void reloadItems();

    void EnableHScroll();
    void DisableHScroll();
    // After deletions and renames: measures again when the widest name was forgotten.
    void RecheckHScroll();
    bool hScrollEnabled() const { return extent_.enabled(); }
    int horizontalExtent() const { return extent_.extent(); }

    // The first shown item, -1 for an empty list.
    int GetTopIndex() const;
    void setTopIndex(int index);
    // The last item that shows, -1 for an empty list.
    int GetLastVisible() const;

    // Selection, by item index.
    std::vector<int> selectedItems() const; // ascending
    int selectedCount() const;
    int firstSelected() const; // -1 when none
    bool isItemSelected(int index) const;
    void setItemSelected(int index, bool on);
    void selectOnlyItem(int index);
    // The same, and the item scrolls into view.
    void selectOnlyAndShow(int index);
    void deselectAll();
    // The item with the keyboard focus, without changing the selection.
    void setCaretItem(int index);

    // The list's font: bold "Arial" at points, kept within 8 to 18 (10 by default). The
    // item height follows the font.
    void setListFontPoints(int points);

    // Drawing: the item height (the font's height), the width of every item (the
    // horizontal extent, 0 without scrolling), the note picture's geometry and the
    // picture of an item.
    int itemHeight() const { return itemHeight_; }
    int itemWidth() const { return extent_.extent(); }
    NotePictureGeometry pictureGeometry() const { return geometry_; }
    QPixmap itemBitmap(int index) const { return GetItemBitmap(index); }

protected:
    // The picture drawn in front of item index.
    virtual QPixmap GetItemBitmap(int index) const = 0;
    // Loading ended: the owner shows the topic count.
    virtual void topicCountChanged() {}

    TTopicListEntries& entries() { return entries_; }
    const TTopicListEntries& entries() const { return entries_; }
    // Deselects all, brings the item to the top and selects it (type-ahead, the search
    // for a beginning).
    void selectAtTop(int index);

    // Type-ahead: a letter or digit selects the first item beginning with it, and letters
    // typed within a second of each other the first beginning with all of them.
    void keyPressEvent(QKeyEvent* event) override;
    // Searching by typed text is the type-ahead's alone.
    void keyboardSearch(const QString&) override {}
    void changeEvent(QEvent* event) override;

private:
    void updateMetrics();
    void applyExtent();
    THorizontalExtent::Measure measure() const;

    TTopicListEntries entries_;
    TTypeAhead typeAhead_;
    TTopicListModel* model_;
    TBitmapItemDelegate* delegate_;
    THorizontalExtent extent_;
    NotePictureGeometry geometry_;
    int itemHeight_ = 0;
};

} // namespace tarn
