/*
 * Runs a modal dialog for a request: the factory registered under the resource name builds the
 * widget, the request's fields go in by control id, and after exec the contents come back with an
 * end code. The factories and the owner lookup live in function-local statics shared by the free
 * functions and the service, so a resource must be registered before the run that asks for it. Ids
 * sit on the widgets as a dynamic property, which lets a control be found again without keeping a
 * pointer to it.
 */
#include "qtservices/qt_dialog_service.h"

#include "qtservices/dialog_fields.h"
#include "qtservices/dialog_sizing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <map>
#include <utility>

namespace tarn {
namespace {

constexpr const char* controlIdProperty = "controlId";

std::map<std::string, DialogFactory>& factories() {
    static std::map<std::string, DialogFactory> registry;
    return registry;
}

std::function<QWidget*()>& ownerLookup() {
    static std::function<QWidget*()> lookup;
    return lookup;
}

QWidget* currentOwner() {
    if (ownerLookup())
        if (QWidget* owner = ownerLookup()())
            return owner;
    return QApplication::activeWindow();
}

// OK (id 1) accepts, Cancel (id 2) rejects; the box goes at the end of layout.
QDialogButtonBox* addButtonBox(QDialog* dialog, QBoxLayout* layout,
                               QDialogButtonBox::StandardButtons which) {
    auto* buttons = new QDialogButtonBox(which, dialog);
    setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace

void registerDialogFactory(const std::string& resource, DialogFactory factory) {
    // A second registration under the same name replaces the first.
    factories()[resource] = std::move(factory);
}

DialogFactory findDialogFactory(const std::string& resource) {
    auto found = factories().find(resource);
    return found == factories().end() ? DialogFactory() : found->second;
}

void setControlId(QWidget* control, int id) {
    if (control)
        control->setProperty(controlIdProperty, id);
}

int controlId(const QWidget* control) {
    if (!control)
        return 0;
    // A widget that was never given an id has no such property and reads as 0, so findControl with
    // id 0 would match the first child without an id.
    QVariant id = control->property(controlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QWidget* findControl(QWidget* dialog, int id) {
    if (!dialog)
        return nullptr;
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (controlId(child) == id)
            return child;
    return nullptr;
}

void addOkCancelButtons(QDialog* dialog, QBoxLayout* layout) {
    addButtonBox(dialog, layout, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void addOkCancelHelpButtons(QDialog* dialog, QBoxLayout* layout, int helpId,
                            std::function<void()> help) {
    QDialogButtonBox* buttons = addButtonBox(
        dialog, layout, QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    setControlId(buttons->button(QDialogButtonBox::Help), helpId);
    // With the dialog as context, help is no longer called once the dialog is destroyed.
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog, std::move(help));
}

QCheckBox* addCheckBox(QWidget* parent, QLayout* layout, const char* text, int id) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    setControlId(box, id);
    layout->addWidget(box);
    return box;
}

QWidget* dialogOwner() {
    return currentOwner();
}

void QtDialogService::setOwnerLookup(std::function<QWidget*()> lookup) {
    ownerLookup() = std::move(lookup);
}

DialogResult QtDialogService::run(const DialogRequest& request) {
    DialogResult result;
    DialogFactory factory = findDialogFactory(request.resource);
    if (!factory)
        return result;
    // exec runs a nested event loop in which the dialog can be destroyed, for instance together
    // with its owner. QPointer then turns null, and the check after exec skips the fields and the
    // delete.
    QPointer<QDialog> dialog = factory(request, currentOwner());
    if (!dialog)
        return result;
    if (!request.title.empty())
        dialog->setWindowTitle(QString::fromStdString(request.title));
    putDialogFields(dialog, request.fields);
    fitDialogToText(*dialog);
    dialog->setModal(true);
    // QDialog::Accepted is 1, the same as OK's id, so it passes through unchanged; a dialog that
    // ends with done(7) gives 7.
    const int code = dialog->exec();
    // QDialog::reject (Escape, the window's close button) ends with 0: that is Cancel.
    result.endCode = code == QDialog::Rejected ? 2 : code;
    if (dialog) {
        result.fields = takeDialogFields(dialog);
        delete dialog;
    }
    return result;
}

} // namespace tarn
