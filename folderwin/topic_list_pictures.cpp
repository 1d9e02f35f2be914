/*
 * Paints the topic lists' note pictures and drag cursors with QPainter and keeps one set for all
 * holders. The first acquire() builds the whole set, picture() and cursor() look entries up by
 * name, and the last matching release() drops it. The set and its holder count are statics without
 * a lock, so calls belong on the GUI thread, and only after the QGuiApplication exists, since
 * pixmaps need it. The draw helpers paint single shapes; makeNotePicture() and makeDragCursor()
 * layer them, later shapes covering earlier ones.
 */
#include "folderwin/topic_list_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <map>
#include <memory>
#include <string>

namespace tarn {
namespace {

// Pictures are drawn at twice the size a list usually shows them and scaled down.
constexpr int pictureWidth = 64;
// The drawing code uses absolute coordinates laid out for this size, so changing it means moving
// them too.
constexpr int pictureHeight = 32;
constexpr int cursorSize = 32;

const QColor paper(255, 236, 140);
const QColor paperEdge(150, 120, 30);
const QColor ink(60, 60, 60);

// A note sheet with a folded top right corner and three lines of writing.
void drawSheet(QPainter& p, const QRectF& r) {
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(paperEdge, 1.5));
    p.setBrush(paper);
    p.drawPath(sheet);
    // The path stays open: filling closes it by itself, and the missing diagonal side was already
    // stroked as part of the sheet's outline.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(paper.darker(115));
    p.drawPath(corner);
    p.setPen(QPen(ink, 1.2));
    for (int line = 1; line <= 3; ++line) {
        const qreal y = r.top() + r.height() * (0.25 + 0.18 * line);
        p.drawLine(QPointF(r.left() + r.width() * 0.18, y),
                   QPointF(r.right() - r.width() * 0.18, y));
    }
}

// A pencil lying across r: the note is open in an editor.
void drawPencil(QPainter& p, const QRectF& r) {
    p.save();
    p.translate(r.center());
    // Negative angles turn counterclockwise, so the tip points up and to the right.
    p.rotate(-40);
    const qreal length = r.width() * 1.1;
    const qreal thick = r.height() * 0.22;
    // The body takes the first three quarters of the length and the tip the last: with a length of
    // 20 it runs from -10 to 5, and the tip from 5 to 10.
    const QRectF body(-length / 2, -thick / 2, length * 0.75, thick);
    p.setPen(QPen(QColor(90, 60, 0), 1));
    p.setBrush(QColor(240, 160, 30));
    p.drawRect(body);
    QPolygonF tip;
    tip << QPointF(body.right(), body.top()) << QPointF(length / 2, 0)
        << QPointF(body.right(), body.bottom());
    p.setBrush(QColor(230, 200, 150));
    p.drawPolygon(tip);
    p.setBrush(QColor(220, 90, 120));
    p.drawRect(QRectF(body.left() - thick * 0.6, body.top(), thick * 0.6, thick));
    p.restore();
}

// A small window outline with a title bar: the note remembers its window's size.
void drawWindowFrame(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(20, 70, 170), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(QColor(20, 70, 170));
    p.drawRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.28));
}

// Two interlocked chain links.
void drawChain(QPainter& p, const QRectF& r) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 70, 170), qMax(1.5, r.height() * 0.14)));
    const QRectF a(r.left(), r.top() + r.height() * 0.2, r.width() * 0.62, r.height() * 0.6);
    const QRectF b = a.translated(r.width() * 0.38, 0);
    p.drawRoundedRect(a, a.height() / 2, a.height() / 2);
    p.drawRoundedRect(b, b.height() / 2, b.height() / 2);
}

QPixmap makeNotePicture(bool open, bool sized, bool link) {
    QPixmap picture(pictureWidth, pictureHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, QRectF(4, 2, 22, 28));
    // The marker keeps clear of the picture's right end, where the name may begin.
    const QRectF marker(29, 6, 21, 20);
    if (link)
        drawChain(p, marker);
    // When both marks are wanted, the frame moves up to y 3 to 17 and the pencil gets a smaller
    // box lower and further right; alone, either one is fitted to the marker area.
    if (sized)
        drawWindowFrame(p, open ? QRectF(28, 3, 16, 14) : marker.adjusted(1, 1, -1, -1));
    if (open)
        drawPencil(p, sized ? QRectF(34, 12, 17, 16) : marker);
    return picture;
}

// The tip sits at (1, 1), the hot spot makeDragCursor() passes to QCursor; move one and the other
// must follow.
void drawArrow(QPainter& p) {
    QPolygonF arrow;
    arrow << QPointF(1, 1) << QPointF(1, 17) << QPointF(5, 13) << QPointF(8, 20) << QPointF(11, 19)
          << QPointF(8, 12) << QPointF(13, 12);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

void drawPlus(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(r.center().x(), r.top() + 2), QPointF(r.center().x(), r.bottom() - 2));
    p.drawLine(QPointF(r.left() + 2, r.center().y()), QPointF(r.right() - 2, r.center().y()));
}

enum class CursorMark { none, plus, link };

QCursor makeDragCursor(bool multi, CursorMark mark) {
    QPixmap picture(cursorSize, cursorSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The back sheet is painted first, 4 right and 4 up, so that the front one overlaps it.
    if (multi)
        drawSheet(p, QRectF(15, 8, 13, 16));
    drawSheet(p, QRectF(11, 12, 13, 16));
    if (mark == CursorMark::plus)
        drawPlus(p, QRectF(21, 21, 10, 10));
    if (mark == CursorMark::link)
        drawChain(p, QRectF(17, 22, 14, 9));
    drawArrow(p);
    // Painting must finish before QCursor reads the pixmap, and p is still in scope here.
    p.end();
    return QCursor(picture, 1, 1);
}

struct Pictures {
    // std::less<> lets find() take a string_view without building a std::string.
    std::map<std::string, QPixmap, std::less<>> pictures;
    std::map<std::string, QCursor, std::less<>> cursors;
};

std::unique_ptr<Pictures>& shared() {
    static std::unique_ptr<Pictures> pictures;
    return pictures;
}

int& holders() {
    static int count = 0;
    return count;
}

} // namespace

void TopicListPictures::acquire() {
    // The test sees the count before this call: the first list finds 0 and builds the set, a
    // second finds 1 and returns with the count at 2.
    if (holders()++ > 0)
        return;
    auto made = std::make_unique<Pictures>();
    made->pictures["UNOPEN_NOTE"] = makeNotePicture(false, false, false);
    made->pictures["OPEN_NOTE"] = makeNotePicture(true, false, false);
    made->pictures["SIZED_NOTE"] = makeNotePicture(false, true, false);
    made->pictures["OPENSIZED_NOTE"] = makeNotePicture(true, true, false);
    made->pictures["LINK_NOTE"] = makeNotePicture(false, false, true);
    made->cursors["NOTE_CURSOR"] = makeDragCursor(false, CursorMark::none);
    made->cursors["MULTNOTE_CURSOR"] = makeDragCursor(true, CursorMark::none);
    made->cursors["NOTP_CURSOR"] = makeDragCursor(false, CursorMark::plus);
    made->cursors["MULTNOTP_CURSOR"] = makeDragCursor(true, CursorMark::plus);
    made->cursors["LINK_CURSOR"] = makeDragCursor(false, CursorMark::link);
    shared() = std::move(made);
}

void TopicListPictures::release() {
    // An extra release() at zero is ignored and the count stays at 0. With two holders, the first
    // call leaves 1 and keeps the set, the second reaches 0 and frees it.
    if (holders() > 0 && --holders() == 0)
        shared().reset();
}

bool TopicListPictures::loaded() {
    return shared() != nullptr;
}

QPixmap TopicListPictures::picture(std::string_view name) {
    if (!shared())
        return QPixmap();
    auto found = shared()->pictures.find(name);
    // Returned by value; QPixmap shares its data implicitly, so the copy is cheap and stays valid
    // after the set is dropped.
    return found == shared()->pictures.end() ? QPixmap() : found->second;
}

QCursor TopicListPictures::cursor(std::string_view name) {
    if (!shared())
        return QCursor(Qt::ArrowCursor);
    auto found = shared()->cursors.find(name);
    return found == shared()->cursors.end() ? QCursor(Qt::ArrowCursor) : found->second;
}

} // namespace tarn
