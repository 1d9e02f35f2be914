#include "qtservices/message_dialog.h"

#include "core/messages.h"
#include "qtservices/dialog_sizing.h"
#include "qtservices/qt_dialog_service.h"
#include "qtservices/resource_controls.h"
#include "resources/dialog_resources.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <cmath>
#include <new>

namespace tarn {
namespace {

constexpr int belowRequestedTop = 30;
constexpr std::uint16_t cannotShowMessagesText = 172;

QString bodyText(const DialogRequest& request) {
    auto body = request.fields.find(messageBodyId);
    if (body == request.fields.end())
        return QString();
    // The body comes with CR LF line ends; the widget wants one break per line.
    QString text = QString::fromUtf8(body->second.data(), qsizetype(body->second.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QDialog* makeMessageDialog(const DialogRequest& request, QWidget* owner) {
    const DialogResource* resource = findDialogResource(request.resource);
    if (!resource)
        return nullptr;
    try {
        return new TMessageDialog(*resource, request, owner);
    } catch (const std::bad_alloc&) {
        QMessageBox::critical(owner, QStringLiteral("Error"),
                              QString::fromUtf8(loadText(cannotShowMessagesText)));
        return nullptr;
    }
}

} // namespace

TMessageDialog::TMessageDialog(const DialogResource& resource, const DialogRequest& request,
                               QWidget* owner)
    : QDialog(owner), requestedTop(request.requestedTop) {
    buildResourceControls(*this, resource, [this](int id) { done(id); });
    edit = qobject_cast<QPlainTextEdit*>(findControl(this, messageBodyId));
    setWindowTitle(QString::fromUtf8(request.title.data(), qsizetype(request.title.size())));
    if (edit) {
        edit->setPlainText(bodyText(request));
        fitToBody();
    }
    if (auto wanted = request.fields.find(messageDefaultButtonField);
        wanted != request.fields.end()) {
        if (auto* button =
                qobject_cast<QPushButton*>(findControl(this, std::stoi(wanted->second)))) {
            for (QPushButton* other : findChildren<QPushButton*>())
                other->setDefault(false);
            button->setDefault(true);
            button->setFocus();
        }
    }
}

void TMessageDialog::reject() {
    done(answerCancel);
}

void TMessageDialog::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z &&
        (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const QChar letter(u'a' + (key - Qt::Key_A));
        for (QPushButton* button : findChildren<QPushButton*>()) {
            const QString text = button->text();
            const qsizetype mark = text.indexOf(u'&');
            if (button->isEnabled() && mark >= 0 && mark + 1 < text.size() &&
                text[mark + 1].toLower() == letter) {
                button->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void TMessageDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeAtRequestedTop();
    checkScrollBar();
}

void TMessageDialog::placeAtRequestedTop() {
    if (requestedTop == -1)
        return;
    const QRect window = frameGeometry();
    const QScreen* shown = screen();
    const QRect screenArea = shown ? shown->geometry() : QRect(0, 0, 0, 0);
    int top = requestedTop + belowRequestedTop;
    if (top + window.height() >= screenArea.bottom() + 1)
        top = qMax(screenArea.top(), requestedTop - window.height());
    move(window.left(), top);
    requestedTop = -1;
}

namespace {

// The body laid out as the edit lays it out, at a text width: its lines and height.
struct BodyLayout {
    int lines = 0;
    qreal height = 0;
};

BodyLayout layOutBody(const QPlainTextEdit& edit, qreal width) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    BodyLayout body;
    const QStringList paragraphs = edit.toPlainText().split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QTextLayout layout(paragraph, edit.font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            ++body.lines;
            body.height += line.height();
        }
        layout.endLayout();
    }
    return body;
}

} // namespace

int TMessageDialog::bodyLineCount() const {
    if (!edit)
        return 0;
    const qreal width = edit->viewport()->width() - 2 * edit->document()->documentMargin();
    return layOutBody(*edit, width).lines;
}

// The edit grows to the body: as wide as its longest line up to a sensible width, where
// the text wraps, and as tall as the wrapped text up to a sensible height, beyond which
// the scroll bar serves. The dialog grows around it; it never shrinks below the resource.
void TMessageDialog::fitToBody() {
    const QFontMetricsF metrics(edit->font());
    const qreal margin = edit->document()->documentMargin();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, edit);
    const int chromeWidth = 2 * edit->frameWidth() + scrollBar + int(std::ceil(2 * margin));
    const int chromeHeight = 2 * edit->frameWidth() + int(std::ceil(2 * margin));
    qreal longest = 0;
    for (const QString& paragraph : edit->toPlainText().split(QLatin1Char('\n')))
        longest = qMax(longest, metrics.horizontalAdvance(paragraph));
    const int widest = qMax(edit->width(), sensibleTextWidth(edit) + chromeWidth);
    // The caption is never cut either.
    const int forCaption = captionWidth(windowTitle(), this) - (width() - edit->width());
    const int newWidth =
        qMax(qBound(edit->width(), int(std::ceil(longest)) + 2 + chromeWidth, widest), forCaption);
    const BodyLayout body = layOutBody(*edit, newWidth - chromeWidth);
    const int tallest =
        qMax(edit->height(), sensibleDialogHeight(this) - (height() - edit->height()));
    const int newHeight =
        qBound(edit->height(), int(std::ceil(body.height)) + 1 + chromeHeight, tallest);
    growAroundControl(*this, edit, QSize(newWidth - edit->width(), newHeight - edit->height()));
}

int TMessageDialog::fittingLineCount() const {
    if (!edit)
        return 0;
    const qreal height = edit->viewport()->height() - 2 * edit->document()->documentMargin();
    const int lineHeight = QFontMetrics(edit->font()).lineSpacing();
    return lineHeight > 0 ? int(height) / lineHeight : 0;
}

// Hides the vertical scroll bar once per dialog when the whole body fits. Each dialog
// measures its own text area: the error dialog's area is taller than the others', so a
// count measured in one would hide the scroll bar over text the other cannot show.
void TMessageDialog::checkScrollBar() {
    if (scrollBarChecked || !edit)
        return;
    scrollBarChecked = true;
    const int fit = fittingLineCount();
    if (fitLineCount <= 0)
        fitLineCount = static_cast<std::int16_t>(fit);
    if (fit > 0 && bodyLineCount() <= fit)
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void registerMessageDialogs() {
    for (const char* resource : {"ERRORMSG", "INFOMSG", "YESNOMSG"})
        registerDialogFactory(resource, makeMessageDialog);
}

} // namespace tarn
