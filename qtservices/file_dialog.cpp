// The common file dialogs behind the "OPENFILE" and "SAVEFILE" requests.
#include "qtservices/file_dialog.h"

#include "core/messages.h"
#include "platform/dialog_service.h"
#include "platform/file_dialog_request.h"
#include "platform/file_dialog_rules.h"
#include "qtservices/qt_dialog_service.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarn {
namespace {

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

// A file dialog that takes a chosen name only when it passes the request's rules; a
// refused name is explained and the dialog stays open.
class CheckedFileDialog : public QFileDialog {
public:
    CheckedFileDialog(QWidget* owner, unsigned flags, std::string requiredExtension)
        : QFileDialog(owner), flags(flags), requiredExtension(std::move(requiredExtension)) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty() || QFileInfo(chosen.front()).isDir())
            return QFileDialog::accept(); // entering a directory
        const std::string path = chosen.front().toStdString();
        const filedialog::Refusal refusal =
            filedialog::checkChosenFile(path, flags, requiredExtension);
        const std::string text = filedialog::refusalText(refusal, path, requiredExtension);
        if (refusal == filedialog::Refusal::replaceQuestion) {
            if (askYesNoCancel(windowTitle().toUtf8().constData(), "%s", text.c_str()) != answerYes)
                return;
        } else if (refusal != filedialog::Refusal::none) {
            warningBox("%s", text.c_str());
            return;
        }
        QFileDialog::accept();
    }

private:
    unsigned flags;
    std::string requiredExtension;
};

QDialog* makeFileDialog(const DialogRequest& request, QWidget* owner, bool save) {
    const unsigned flags =
        unsigned(std::stoul("0" + dialogField(request.fields, filedialog::flagsField)));
    auto* dialog = new CheckedFileDialog(
        owner, flags, dialogField(request.fields, filedialog::requiredExtensionField));
    if (!request.title.empty())
        dialog->setWindowTitle(QString::fromStdString(request.title));
    // Our own dialog, so that the rules above see every choice.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool several = !save && (flags & filedialog::allowMultiSelect);
    dialog->setFileMode(several                                        ? QFileDialog::ExistingFiles
                        : save || !(flags & filedialog::fileMustExist) ? QFileDialog::AnyFile
                                                                       : QFileDialog::ExistingFile);
    // The replace question is the rules' (overwritePrompt), or the caller's.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = nameFilters(dialogField(request.fields, filedialog::filterField));
    if (!filters.isEmpty())
        dialog->setNameFilters(filters);
    dialog->setDefaultSuffix(
        QString::fromStdString(dialogField(request.fields, filedialog::defaultExtensionField)));
    const std::string directory = dialogField(request.fields, filedialog::directoryField);
    if (!directory.empty())
        dialog->setDirectory(QString::fromStdString(directory));
    // The chosen path comes back through a hidden field carrying the file name's id;
    // several paths one a line.
    if (several) {
        auto* chosen = new QPlainTextEdit(dialog);
        chosen->hide();
        setControlId(chosen, filedialog::nameField);
        QObject::connect(
            dialog, &QFileDialog::filesSelected, chosen,
            [chosen](const QStringList& files) { chosen->setPlainText(files.join(u'\n')); });
    } else {
        auto* chosen = new QLineEdit(dialog);
        chosen->hide();
        setControlId(chosen, filedialog::nameField);
        QObject::connect(dialog, &QFileDialog::fileSelected, chosen, &QLineEdit::setText);
    }
    dialog->selectFile(QString::fromStdString(dialogField(request.fields, filedialog::nameField)));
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
