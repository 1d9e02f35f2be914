/*
 * Paints one row of the topic list and reports its size, taking topic, picture, geometry and size
 * from the list box by row number. Painting goes background, picture, name, then an inversion of
 * the finished row for selection and another for focus, so the order of the steps matters. When
 * the item height or the extent changes, the list box calls itemSizeChanged and the view asks for
 * the sizes again.
 */
#include "folderwin/bitmap_item_delegate.h"

#include "core/ansi_text.h"
#include "folderwin/bitmap_list_box.h"
#include "folderwin/logic/topic_list_drawing.h"

#include <QPainter>

namespace tarn {

TBitmapItemDelegate::TBitmapItemDelegate(TBitmapListBox& list)
    : QStyledItemDelegate(&list), list_(list) {}

void TBitmapItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const VTopic* topic = list_.topicAt(index.row());
    if (!topic)
        return;
    const QRect item = option.rect;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(item, palette.color(QPalette::Base));
    int textLeft = item.left();
    if (drawsNotePicture(topic->name())) {
        const NotePictureGeometry g = list_.pictureGeometry();
        const QPixmap picture = list_.itemBitmap(index.row());
        if (!picture.isNull() && g.width > 0 && g.height > 0) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(QRect(item.left(), item.top(), g.width, g.height), picture);
        }
        // The name moves right even when the picture is null, so it stays in line with rows that
        // have one.
        textLeft += g.textOffset;
    }
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::Text));
    // Plain drawText: no mnemonic processing, so "&" is shown as itself.
    painter->drawText(QRect(textLeft, item.top(), item.right() - textLeft + 1, item.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QString::fromStdString(ansiToUtf8(topic->name())));
    if (option.state & QStyle::State_Selected) {
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
        // Difference with white turns a channel value c into 255 - c: black text on white becomes
        // white on black. It has to follow the text, or the name would not be inverted.
        painter->fillRect(item, Qt::white);
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (option.state & QStyle::State_HasFocus) {
        // A dotted rectangle that inverts what is under it, as list boxes draw focus.
        painter->setCompositionMode(QPainter::CompositionMode_Difference);
        painter->setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
        // height; the shrink keeps it inside the row.
        painter->drawRect(item.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize TBitmapItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(list_.itemWidth(), list_.itemHeight());
}

void TBitmapItemDelegate::itemSizeChanged() {
    emit sizeHintChanged(QModelIndex());
}

} // namespace tarn
