#pragma once

#include "platform/dialog_service.h"

#include <QDialog>
#include <functional>
#include <string>

class QBoxLayout;
class QCheckBox;
class QLayout;
class QWidget;

namespace tarn {

// Builds the dialog widget of one resource for a request. The dialog's controls carry
// their numeric ids (setControlId) so that fields go in and come out by id.
using DialogFactory = std::function<QDialog*(const DialogRequest& request, QWidget* owner)>;

// Makes resource answerable by the Qt dialog service. Each window library registers
// the dialogs it owns once at start-up.
void registerDialogFactory(const std::string& resource, DialogFactory factory);
// The factory registered for resource, or an empty function.
DialogFactory findDialogFactory(const std::string& resource);
// The owner the next dialog runs over: the owner lookup's answer, else the active window.
QWidget* dialogOwner();

// Control ids on widgets (stored as the dynamic property "controlId").
void setControlId(QWidget* control, int id);
int controlId(const QWidget* control);
QWidget* findControl(QWidget* dialog, int id);

// Adds OK (id 1, accepts) and Cancel (id 2, rejects) buttons to the dialog's layout.
void addOkCancelButtons(QDialog* dialog, QBoxLayout* layout);
// The same with a Help button (helpId) that calls help.
void addOkCancelHelpButtons(QDialog* dialog, QBoxLayout* layout, int helpId,
                            std::function<void()> help);

// Adds a check box labelled text (UTF-8) with control id to layout, parent owning it.
QCheckBox* addCheckBox(QWidget* parent, QLayout* layout, const char* text, int id);

// Shows real dialogs: the registered factory builds the widget, the request's fields
// are put into the controls by id, the dialog runs modally over the owner (the
// frame's active child, else the frame) and the controls' contents come back by id.
// A resource without a factory ends with Cancel (2).
class QtDialogService : public DialogService {
public:
    DialogResult run(const DialogRequest& request) override;
    // Owner of the dialogs; without one the active window is used.
    static void setOwnerLookup(std::function<QWidget*()> lookup);
};

} // namespace tarn
