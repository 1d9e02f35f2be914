/*
 * Shows the jumps that lead to a topic as a flat, four-column list and returns the index of the
 * chosen row. The run function turns the rows into text fields of a dialog request, and the
 * factory builds the widgets that carry the same control ids. The column order is set in both, so
 * a change to one needs the other.
 */
#include "folderwin/jumps_to_topic_dialog.h"

#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr const char* caption = "Jumps to This Topic";

QDialog* makeJumpsToTopicDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(dialog);
    auto* summary = new QLabel(dialog);
    setControlId(summary, jumpsToTopicSummary);
    summary->setWordWrap(true);
    layout->addWidget(summary);
    auto* list = new QTreeWidget(dialog);
    setControlId(list, jumpsToTopicList);
    list->setRootIsDecorated(false);
    // Holds because oneLine keeps each topic, statement and folder to a single line; a taller row
    // would be cut to the common height.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels({QStringLiteral("Topic"), QStringLiteral("Line"),
                           QStringLiteral("Statement"), QStringLiteral("Folder")});
    // Columns fit their texts, judged by the first rows only: a long list opens at once.
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setResizeContentsPrecision(64);
    list->setAccessibleName(QString::fromUtf8(caption));
    summary->setBuddy(list);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(dialog);
    // The roles decide the outcome: Open's accept role ends in accept(), the standard Close
    // button's reject role in reject().
    QPushButton* open = buttons->addButton(QStringLiteral("&Open"), QDialogButtonBox::AcceptRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    open->setDefault(true);
    setControlId(open, 1);
    setControlId(close, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Enter and a double click open the row, as the Open button does.
    QObject::connect(list, &QTreeWidget::itemActivated, dialog, &QDialog::accept);
    QObject::connect(list, &QTreeWidget::currentItemChanged, open,
                     [open](QTreeWidgetItem* current) { open->setEnabled(current != nullptr); });
    layout->addWidget(buttons);
    // Measured in the dialog's font, about 90 average characters by 20 lines, so the size follows
    // the font.
    dialog->resize(dialog->fontMetrics().averageCharWidth() * 90,
                   dialog->fontMetrics().height() * 20);
    list->setFocus();
    return dialog;
}

// Tabs and line ends would break the row's columns.
QString oneLine(QString text) {
    // Each character gives one space, so a CR LF pair leaves two.
    text.replace(u'\t', u' ');
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

void registerJumpsToTopicDialog() {
    registerDialogFactory(jumpsToTopicResource, makeJumpsToTopicDialog);
}

// The lines keep the order of rows, so the chosen index is an index into rows. An empty folder
// still gets its column: the line then ends in a tab.
int runJumpsToTopicDialog(const QString& topic, const std::vector<JumpListRow>& rows) {
    DialogRequest request;
    request.resource = jumpsToTopicResource;
    request.title = caption;
    QStringList lines;
    for (const JumpListRow& row : rows)
        lines.append(QStringList{oneLine(row.topic), QString::number(row.line),
                                 oneLine(row.statement), oneLine(row.folder)}
                         .join(u'\t'));
    request.fields[jumpsToTopicList] = lines.join(u'\n').toStdString();
    // The count is filled in before the topic, so a topic name that itself contains %1 or %2 stays
    // as written.
    const QString summary =
        rows.empty()       ? QStringLiteral("No jump leads to \"%1\".").arg(topic)
        : rows.size() == 1 ? QStringLiteral("1 jump leads to \"%1\":").arg(topic)
                           : QStringLiteral("%1 jumps lead to \"%2\":").arg(rows.size()).arg(topic);
    request.fields[jumpsToTopicSummary] = summary.toStdString();
    return runChoiceDialog(request, jumpsToTopicList, int(rows.size()));
}

} // namespace tarn
