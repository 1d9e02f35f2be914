/*
 * Moves dialog contents between Qt widgets and a map of texts keyed by control id. Each direction
 * tests the widget's class in a chain of casts and uses the first match. The two directions are
 * not mirror images: lists and trees are filled with items but give back an index, and labels are
 * filled but not read. A map that was taken from a dialog with lists therefore must not be put
 * back unchanged.
 */
#include "qtservices/dialog_fields.h"

#include "qtservices/qt_dialog_service.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

namespace tarn {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool putField(QWidget* control, const std::string& value) {
    const QString text = fromUtf8(value);
    // A class outside this chain is refused with false. For a spin box, text that is not a number
    // becomes 0, and Qt then holds the value within the box's range.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        rich->setPlainText(text);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        spin->setValue(text.trimmed().toInt());
    else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // The items one a line; the first is the current one.
        list->clear();
        // Splitting an empty text yields one empty part, so an empty value leaves one empty item
        // in the list.
        list->addItems(text.split(u'\n'));
        list->setCurrentRow(0);
    } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
        // The rows one a line, their columns separated by tabs; the first is current.
        tree->clear();
        QList<QTreeWidgetItem*> rows;
        // Without this check an empty value would make one blank row; here it leaves the tree
        // empty.
        if (!text.isEmpty())
            for (const QString& row : text.split(u'\n'))
                rows.append(new QTreeWidgetItem(row.split(u'\t')));
        tree->addTopLevelItems(rows);
        if (!rows.isEmpty())
            tree->setCurrentItem(rows.front());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // A text that matches no entry is typed into an editable combo box, but leaves a fixed one
        // at its present choice.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        else if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Plain push buttons have no state to set, so they are refused here and in takeField.
        if (!button->isCheckable())
            return false;
        // Any text other than an empty one or "0" checks the button, so "2" does too.
        button->setChecked(!value.empty() && value != "0");
    } else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else
        return false;
    return true;
}

// Labels are set by id but, being static, do not come back.
bool takeField(QWidget* control, std::string& value) {
    // The value is written only on success, at the end. For a tree the index counts top-level
    // rows, so a current item nested under another gives -1, as no current item does.
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(control))
        text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        text = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(control))
        text = rich->toPlainText();
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        text = QString::number(spin->value());
    else if (auto* list = qobject_cast<QListWidget*>(control))
        text = QString::number(list->currentRow()); // -1: none
    else if (auto* tree = qobject_cast<QTreeWidget*>(control))
        text = QString::number(tree->currentItem() ? tree->indexOfTopLevelItem(tree->currentItem()) : -1);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        text = combo->currentText();
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (!button->isCheckable())
            return false;
        text = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    } else
        return false;
    value = text.toStdString();
    return true;
}

} // namespace

void putDialogFields(QWidget* dialog, const std::map<int, std::string>& fields) {
    // Controls are set in ascending id order, as the map iterates. The result of putField is
    // ignored, so an id on a control that cannot be set changes nothing.
    for (const auto& [id, value] : fields)
        if (QWidget* control = findControl(dialog, id))
            putField(control, value);
}

std::map<int, std::string> takeDialogFields(QWidget* dialog) {
    std::map<int, std::string> fields;
    if (!dialog)
        return fields;
    // The search goes through all levels, so controls inside group boxes are found as well.
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children) {
        const int id = controlId(child);
        std::string value;
        // Id 0 means no id. If two controls share an id, the one found later replaces the earlier
        // text.
        if (id != 0 && takeField(child, value))
            fields[id] = value;
    }
    return fields;
}

} // namespace tarn
