/*
 * Offers the texts that survived an earlier run and carries out what the user chooses for them.
 * offerRecoveryAtStart finds the offers, runRecoveryDialog turns them into request fields and
 * reads the choice back, and the registered factory builds the widgets from those fields. Offers,
 * dialog rows and check states share one index, so their order must stay the same from the search
 * to the last step.
 */
#include "app/recovery_dialog.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "folder/recovery_record_keeper.h"
#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr const char* dialogTitle = "Recover Unsaved Topics";
constexpr const char* introduction =
    "TarnFolders ended without closing these folders and files. Topic texts that had not "
    "been saved with their folder, and texts typed in editors, survived.\n\nRecover puts "
    "the checked texts back into their topics and editors as unsaved changes; save them to "
    "keep them. Discard deletes them. Later asks again at the next start.";
constexpr const char* keptDirectory =
    "Some texts of %s could not be put back. They are kept in %s and offered again at the "
    "next start.";

// One line per text: its name, size and time of its last change, and why it is not
// recovered when it is not.
std::string describeTexts(const RecoveryOffer& offer) {
    // Damaged lines of the record come first, then one line per text, all joined into the single
    // string that fills the folder's label in the dialog.
    QStringList lines;
    for (const std::string& line : offer.damagedLines)
        lines << QStringLiteral("Damaged line of the record: %1")
                     .arg(QString::fromStdString(escapeControlCharacters(line)));
    const QLocale locale;
    for (const SurvivingText& text : offer.texts) {
        // changedAt counts seconds since the epoch; the resulting date and time are in local time.
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(text.changedAt);
        QString line = QStringLiteral("%1 \u2014 %2 bytes, changed %3 %4")
                           .arg(QString::fromStdString(survivingTextLabel(text)))
                           .arg(text.size)
                           .arg(locale.toString(changed.date(), QLocale::ShortFormat),
                                locale.toString(changed.time(), QLocale::ShortFormat));
        const std::string note = survivingTextNote(text);
        if (!note.empty())
            line += QStringLiteral(" (%1)").arg(QString::fromStdString(note));
        lines << line;
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Builds the widgets from the request's fields alone. Each folder gets a check box and, below it,
// a label with its texts; the control ids set here are the ones runRecoveryDialog uses to address
// the check boxes.
QDialog* makeRecoveryDialog(const DialogRequest& request, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    auto* layout = new QVBoxLayout(dialog);
    auto* intro = new QLabel(QString::fromUtf8(introduction), dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* area = new QScrollArea(dialog);
    area->setWidgetResizable(true);
    area->setAccessibleName(QStringLiteral("Folders with unsaved texts"));
    auto* list = new QWidget(area);
    auto* rows = new QVBoxLayout(list);
    // Stops at the first index without a folder field, so the fields must be numbered from 0
    // without gaps. With fields 0, 1 and 3, only two rows would appear.
    for (int i = 0; request.fields.count(recoveryFolderOption(i)); ++i) {
        auto* check = new QCheckBox(
            QString::fromStdString(dialogField(request.fields, recoveryFolderOption(i))), list);
        setControlId(check, recoveryCheckId(i));
        auto* texts = new QLabel(
            QString::fromStdString(dialogField(request.fields, recoveryTextsOption(i))), list);
        setControlId(texts, recoveryTextsId(i));
        texts->setIndent(24);
        texts->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        texts->setAccessibleName(check->text());
        rows->addWidget(check);
        rows->addWidget(texts);
    }
    rows->addStretch();
    area->setWidget(list);
    layout->addWidget(area);

    auto* buttons = new QDialogButtonBox(dialog);
    const struct {
        int id;
        const char* text;
    } kinds[] = {{recoverButton, "&Recover"}, {discardButton, "&Discard"}, {laterButton, "&Later"}};
    for (const auto& kind : kinds) {
        // Buttons with ActionRole trigger neither accepted nor rejected of the button box, so each
        // needs its own connection to end the dialog.
        QPushButton* button =
            buttons->addButton(QString::fromUtf8(kind.text), QDialogButtonBox::ActionRole);
        setControlId(button, kind.id);
        // The lambda runs after this function has returned, so it captures a copy of the id and
        // not the loop's reference into the local array.
        const int code = kind.id;
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, code] { dialog->done(code); });
        if (code == recoverButton)
            button->setDefault(true);
    }
    layout->addWidget(buttons);
    dialog->resize(560, 380);
    return dialog;
}

} // namespace

void registerRecoveryDialog() {
    registerDialogFactory(recoveryDialogResource, makeRecoveryDialog);
}

// Shows the dialog until a choice stands. Recover and Later return at once; Discard returns only
// after a Yes to the second question, and any other answer shows the dialog again.
RecoveryChoice runRecoveryDialog(const std::vector<RecoveryOffer>& offers) {
    DialogRequest request;
    request.resource = recoveryDialogResource;
    request.title = dialogTitle;
    for (int i = 0; i < int(offers.size()); ++i) {
        request.fields[recoveryFolderOption(i)] = recoveryFolderLabel(offers[i]);
        request.fields[recoveryTextsOption(i)] = describeTexts(offers[i]);
        // Every folder starts out checked.
        request.fields[recoveryCheckId(i)] = "1";
    }
    for (;;) {
        const DialogResult result = runDialog(request);
        RecoveryChoice choice;
        for (int i = 0; i < int(offers.size()); ++i) {
            auto found = result.fields.find(recoveryCheckId(i));
            // A check box missing from the result keeps the state it was asked with, for example
            // "1" in the first round.
            const std::string& state =
                found == result.fields.end() ? request.fields[recoveryCheckId(i)] : found->second;
            // One element is pushed per offer, checked or not, because offerRecoveryAtStart reads
            // checked by the offer's index.
            choice.checked.push_back(state == "1");
            // Written back so that the user's checks are still there when the dialog is shown
            // again after a declined discard.
            request.fields[recoveryCheckId(i)] = state;
        }
        if (result.endCode == recoverButton)
            choice.action = RecoveryChoice::Action::recover;
        else if (result.endCode != discardButton)
            return choice; // Later
        else if (askYesNoCancel(dialogTitle,
                                "The unsaved texts of the checked folders will be deleted; they "
                                "cannot be recovered afterwards.\n\nDiscard them?") == answerYes)
            choice.action = RecoveryChoice::Action::discard;
        else
            continue;
        return choice;
    }
}

// Does nothing without a temp root or without offers. Otherwise it handles the checked offers one
// after another, and a problem with one does not stop the rest.
void offerRecoveryAtStart(const RecoveryCallbacks& callbacks, const std::string& tempRoot) {
    if (tempRoot.empty())
        return;
    std::vector<RecoveryOffer> offers = findRecoveryOffers(tempRoot);
    if (offers.empty())
        return;
    const RecoveryChoice choice = runRecoveryDialog(offers);
    if (choice.action == RecoveryChoice::Action::later)
        return;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        RecoveryOffer& offer = offers[i];
        // An unchecked folder is passed over for Recover and Discard alike: nothing is put back
        // and its record is not discarded here.
        if (!choice.checked[i])
            continue;
        if (choice.action == RecoveryChoice::Action::discard) {
            discardRecovery(offer);
            continue;
        }
        int failures = 0;
        // Text files need no folder and go straight to their callback. Topic texts need an open
        // folder to be put back into, so they require the openFolder callback and something
        // recoverable in the offer.
        if (offer.textFiles) {
            failures = applyTextFileRecovery(offer, callbacks.restoreTextFile);
        } else if (offer.recoverable() && callbacks.openFolder) {
            TFolderDocument* folder =
                callbacks.openFolder(offer.folderGone ? std::string() : offer.folderPath);
            // When the folder did not open, the loop goes on before reaching discardRecovery, so
            // the record stays.
            if (!folder)
                continue;
            JournalRestorer restore;
            // The lambda holds references to folder and callbacks, which is enough because it is
            // passed only to the applyRecovery call below, while both still exist.
            if (callbacks.restoreTopicEditor)
                restore = [&](const SurvivingText& text, const std::string& name,
                              const std::string& utf8Text) {
                    // The list shows the topics put back before an editor opens on one.
                    if (callbacks.recovered)
                        callbacks.recovered(*folder);
                    return callbacks.restoreTopicEditor(*folder, text, name, utf8Text);
                };
            failures = applyRecovery(*folder, offer, restore);
            // Called once more after the last text, since the restorer reports only before an
            // editor opens and may not run at all.
            if (callbacks.recovered)
                callbacks.recovered(*folder);
        }
        // The texts put back into editors are journaled in this run before the old
        // directory goes.
        waitForJournalWrites();
        // The record is discarded only with no failures and a wholly recoverable offer. One
        // failure among five texts keeps it and tells the user where it lies; an offer with
        // nothing recoverable is kept without a message.
        if (failures == 0 && offer.whollyRecoverable())
            discardRecovery(offer);
        else if (offer.recoverable())
            warningBox(keptDirectory, recoveryFolderLabel(offer).c_str(),
                       escapeControlCharacters(offer.directory).c_str());
    }
}

} // namespace tarn
