/*
 * Paints the message dialogs' pictures in code at whatever size is asked for. messagePicture
 * checks the id and size, then draws a coloured disc and a white sign on top of it. The measures
 * are nearly all fractions of the area, so the pictures keep their proportions when scaled.
 */
#include "qtservices/message_pictures.h"

#include "resources/dialog_resources.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace tarn {
namespace {

void drawDisc(QPainter& painter, const QRectF& area, const QColor& colour) {
    // At 48 pixels the outline is 2 wide. Half of it falls outside the ellipse's path, and the
    // inset of 1 pixel below makes room for that.
    painter.setPen(QPen(colour.darker(140), area.width() / 24.0));
    painter.setBrush(colour);
    painter.drawEllipse(area.adjusted(1, 1, -1, -1));
}

void drawCross(QPainter& painter, const QRectF& area) {
    // Leaves 30 percent free on each side: at 48 pixels the arms run from 14.4 to 33.6, with a pen
    // 6 wide.
    const QRectF arms = area.adjusted(area.width() * 0.3, area.height() * 0.3, -area.width() * 0.3,
                                      -area.height() * 0.3);
    painter.setPen(QPen(Qt::white, area.width() / 8.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(arms.topLeft(), arms.bottomRight());
    painter.drawLine(arms.topRight(), arms.bottomLeft());
}

void drawLetterI(QPainter& painter, const QRectF& area) {
    // The letter is laid out in twelfths of the width. At 48 pixels a unit is 4, so the dot spans
    // 8.8 to 16.8 from the top and the stem 20 to 40.
    const qreal unit = area.width() / 12.0;
    const QPointF centre = area.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(centre.x(), area.top() + 3.2 * unit), unit, unit);
    painter.drawRoundedRect(QRectF(centre.x() - unit, area.top() + 5 * unit, 2 * unit, 5 * unit),
                            unit / 2, unit / 2);
}

void drawQuestionMark(QPainter& painter, const QRectF& area) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // The size must be above zero for QFont; a picture of 1 pixel would otherwise round down to 0.
    font.setPixelSize(qMax(1, int(area.height() * 0.7)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QPixmap messagePicture(int pictureId, int size) {
    if (size <= 0 || (pictureId != errorPictureId && pictureId != informationPictureId &&
                      pictureId != questionPictureId))
        return QPixmap();
    QPixmap picture(size, size);
    // A new pixmap has undefined contents, so the corners around the disc must be cleared first.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, 0, size, size);
    switch (pictureId) {
    case errorPictureId:
        drawDisc(painter, area, QColor(200, 30, 30));
        drawCross(painter, area);
        break;
    case informationPictureId:
        drawDisc(painter, area, QColor(30, 90, 200));
        drawLetterI(painter, area);
        break;
    // Only the question picture gets here, as other ids were turned away above. A new id needs
    // both that check and a case of its own.
    default:
        drawDisc(painter, area, QColor(30, 130, 90));
        drawQuestionMark(painter, area);
        break;
    }
    return picture;
}

} // namespace tarn
