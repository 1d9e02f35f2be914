#pragma once

#include <QStyledItemDelegate>

// Draws the items of a bitmap list box: the item's picture stretched into its top left
// corner (none for names beginning with "~~" unless they are link topics), the name as
// it is (an ampersand shows as itself), and a selected item inverted as a whole.
namespace tarn {

class TBitmapListBox;

class TBitmapItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TBitmapItemDelegate(TBitmapListBox& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Every item is one item height high and as wide as the list's horizontal extent.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The item size changed (font, extent): the view lays its items out again.
    void itemSizeChanged();

private:
    TBitmapListBox& list_;
};

} // namespace tarn
