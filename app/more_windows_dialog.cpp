/*
 * Builds the window picker in a factory and runs it through the dialog service. The request names
 * the dialog only by its resource, so the factory has to be registered under that name first. The
 * titles go in, and the choice comes back, under the id of the list control.
 */
#include "app/more_windows_dialog.h"

#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr const char* caption = "Select Window";

QDialog* makeMoreWindowsDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(QStringLiteral("&Select Window:"), dialog);
    layout->addWidget(label);
    auto* list = new QListWidget(dialog);
    setControlId(list, moreWindowsList);
    label->setBuddy(list);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating an entry, by Enter or a double click depending on the platform, answers like OK.
    QObject::connect(list, &QListWidget::itemActivated, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    list->setFocus();
    return dialog;
}

} // namespace

void registerMoreWindowsDialog() {
    registerDialogFactory(moreWindowsResource, makeMoreWindowsDialog);
}

int runMoreWindowsDialog(const QStringList& titles) {
    DialogRequest request;
    request.resource = moreWindowsResource;
    request.title = caption;
    // Each title must be a single line: a line break inside one would count as two entries and
    // shift the indexes after it.
    request.fields[moreWindowsList] = titles.join(u'\n').toStdString();
    return runChoiceDialog(request, moreWindowsList, int(titles.size()));
}

} // namespace tarn
