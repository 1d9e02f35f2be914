// The common file dialogs behind the "OPENFILE" and "SAVEFILE" requests.
#include "qtservices/file_dialog.h"

#include "platform/file_dialog_request.h"
#include "qtservices/qt_dialog_service.h"

#include <QFileDialog>
#include <QLineEdit>

namespace tarn {
namespace {

std::string field(const DialogRequest& request, int id) {
    auto found = request.fields.find(id);
    return found == request.fields.end() ? std::string() : found->second;
}

// "description\npattern" lines in pairs become Qt's "description (patterns)" filters.
// File names are case-sensitive here, so each pattern is offered in lower case as well.
QStringList nameFilters(const std::string& pairs) {
    const QStringList lines = QString::fromStdString(pairs).split(u'\n');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString name = lines[i].left(lines[i].indexOf(u'(')).trimmed();
        QStringList patterns = lines[i + 1].split(u';', Qt::SkipEmptyParts);
        for (const QString& pattern : QStringList(patterns))
            if (pattern.toLower() != pattern)
                patterns << pattern.toLower();
        filters << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
    }
    return filters;
}

QDialog* makeFileDialog(const DialogRequest& request, QWidget* owner, bool save) {
    auto* dialog = new QFileDialog(owner);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Asking before replacing a file is the caller's.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = nameFilters(field(request, filedialog::filterField));
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(
        QString::fromStdString(field(request, filedialog::defaultExtensionField)));
    const std::string directory = field(request, filedialog::directoryField);
    if (!directory.empty())
        dialog->setDirectory(QString::fromStdString(directory));
    // The chosen path comes back through a hidden field carrying the file name's id.
    auto* chosen = new QLineEdit(dialog);
    chosen->hide();
    setControlId(chosen, filedialog::nameField);
    QObject::connect(dialog, &QFileDialog::fileSelected, chosen, &QLineEdit::setText);
    dialog->selectFile(QString::fromStdString(field(request, filedialog::nameField)));
    return dialog;
}

} // namespace

void registerFileDialogs() {
    registerDialogFactory(filedialog::openResource, [](const DialogRequest& r, QWidget* owner) {
        return makeFileDialog(r, owner, false);
    });
    registerDialogFactory(filedialog::saveResource, [](const DialogRequest& r, QWidget* owner) {
        return makeFileDialog(r, owner, true);
    });
}

} // namespace tarn
