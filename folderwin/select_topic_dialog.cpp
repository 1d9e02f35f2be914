/*
 * Asks for the beginning of a topic name in a modal dialog and returns the answer. A registered
 * factory builds the widgets, and registration has to come before the first run. The factory gets
 * no callbacks of its own, so the run function puts them in a shared slot, and the widgets'
 * signals read that slot at the moment they fire. Text leaves as Windows-1252 both while typing
 * and in the final answer.
 */
#include "folderwin/select_topic_dialog.h"

#include "core/ansi_text.h"
#include "editors/dialog_ansi_validator.h"
#include "platform/dialog_service.h"
#include "qtservices/qt_dialog_service.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarn {
namespace {

constexpr const char* caption = "Select Topic Beginning with...";

// What the dialog that shows now reports to (one modal dialog at a time).
struct LiveHandlers {
    std::function<void(const std::string&)> textChanged;
    std::function<void()> help;
};

LiveHandlers& live() {
    static LiveHandlers handlers;
    return handlers;
}

std::string ansiField(const std::string& utf8) {
    std::string ansi = utf8ToAnsi(utf8);
    // Cutting after the conversion counts characters, because Windows-1252 has one byte for each:
    // 85 bytes become 79. Cutting the UTF-8 text could split a character.
    if (ansi.size() > std::size_t(searchTopicMaxLength))
        ansi.resize(std::size_t(searchTopicMaxLength));
    return ansi;
}

QDialog* makeSearchTopicDialog(const DialogRequest&, QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(dialog);
    auto* prompt = new QLabel(QStringLiteral("&Enter Beginning Characters of Topic Name"), dialog);
    layout->addWidget(prompt);
    auto* field = new QLineEdit(dialog);
    setControlId(field, searchTopicField);
    field->setMaxLength(searchTopicMaxLength);
    field->setValidator(new DialogAnsiValidator(field));
    prompt->setBuddy(field);
    layout->addWidget(field);
    QObject::connect(field, &QLineEdit::textChanged, dialog, [](const QString& text) {
        if (live().textChanged)
            live().textChanged(ansiField(text.toStdString()));
    });
    addOkCancelHelpButtons(dialog, layout, searchTopicHelpButton, [] {
        if (live().help)
            live().help();
    });
    field->setFocus();
    return dialog;
}

} // namespace

void registerTopicListDialogs() {
    registerDialogFactory(searchTopicResource, makeSearchTopicDialog);
}

SearchTopicAnswer runSearchTopicDialog(std::function<void(const std::string&)> textChanged,
                                       std::function<void()> help) {
    DialogRequest request;
    request.resource = searchTopicResource;
    request.title = caption;
    request.fields[searchTopicField] = "";
    // Kept so that a dialog started from inside a callback gives the slot back to the outer dialog
    // when it ends.
    const LiveHandlers previous = live();
    live() = {std::move(textChanged), std::move(help)};
    const DialogResult result = runDialog(request);
    live() = previous;
    SearchTopicAnswer answer;
    // Only end code 1 counts as OK. The text is filled in for other codes too, so a caller has to
    // look at ok first.
    answer.ok = result.endCode == 1;
    auto found = result.fields.find(searchTopicField);
    if (found != result.fields.end())
        answer.text = ansiField(found->second);
    return answer;
}

} // namespace tarn
