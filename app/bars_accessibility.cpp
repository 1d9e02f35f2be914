/*
 * Gives the frame's toolbar and status bar their accessible interfaces through a factory that Qt
 * asks by class name. The toolbar's interface counts the slots that are not separators as its
 * children and makes a child's interface when it is first asked for. A child looks up its name,
 * place and state at each query instead of keeping copies, and its press action runs the slot on
 * the toolbar. Children are registered with QAccessible under ids, which the toolbar's interface
 * deletes in its destructor, so a child does not outlive the parent it points to.
 */
#include "app/bars_accessibility.h"

#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/toolbar_layout.h"
#include "resources/toolbar_slots.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace tarn {
namespace {

class ToolbarAccessible;

// One button of the toolbar.
class ToolbarButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ToolbarButtonAccessible(TToolBar* toolbar, QAccessibleInterface* parent, int slot)
        : toolbar_(toolbar), parent_(parent), slot_(slot) {}

    bool isValid() const override { return toolbar_ != nullptr; }
    // A slot has no QObject of its own, so Qt knows the button by the id that
    // ToolbarAccessible::child registers for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent_->window(); }
    QAccessibleInterface* parent() const override { return parent_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name || kind == QAccessible::Description)
            return QString::fromUtf8(toolbarHelpText(slot_));
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!toolbar_)
            return {};
        const QRect local = toolbarSlotRect(slot_);
        return QRect(toolbar_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!toolbar_)
            return state;
        // Asked as the reader comes to the button: its state from the menu now.
        toolbar_->RefreshButtons();
        state.disabled = !toolbar_->buttonEnabled(slot_);
        state.pressed = toolbar_->buttonPressed(slot_);
        state.invisible = !toolbar_->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // With two base classes the cast matters: it moves the pointer to the action part, where a
        // bare this turned into void* would point at the other base.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && toolbar_)
            toolbar_->activateSlot(slot_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Turns null when the toolbar is destroyed; isValid then reports false, and rect, state and
    // doAction do nothing with it.
    QPointer<TToolBar> toolbar_;
    QAccessibleInterface* parent_;
    int slot_;
};

// The toolbar: its buttons (not the separators) are its children.
class ToolbarAccessible : public QAccessibleWidget {
public:
    explicit ToolbarAccessible(TToolBar* toolbar)
        : QAccessibleWidget(toolbar, QAccessible::ToolBar, QStringLiteral("Toolbar")) {
        // Child indexes and slot numbers differ as soon as a separator is passed: with a separator
        // in slot 2, slot 3 becomes child 2.
        for (int slot = 0; slot < toolbarSlotCount; ++slot)
            if (!toolbarSlots()[slot].separator())
                buttons_.push_back(slot);
    }
    ~ToolbarAccessible() override {
        for (QAccessible::Id id : ids_)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(buttons_.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The ids start at 0, which marks a child not made yet. The list is mutable because child
        // is const in Qt's interface.
        if (ids_.empty())
            ids_.assign(buttons_.size(), 0);
        if (!ids_[index]) {
            auto* button =
                new ToolbarButtonAccessible(static_cast<TToolBar*>(widget()),
                                            const_cast<ToolbarAccessible*>(this), buttons_[index]);
            ids_[index] = QAccessible::registerAccessibleInterface(button);
        }
        return QAccessible::accessibleInterface(ids_[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Compares pointers with the children made so far; it makes none, since a pointer the
        // caller holds can only be one made earlier.
        for (int i = 0; i < int(ids_.size()); ++i)
            if (ids_[i] && QAccessible::accessibleInterface(ids_[i]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates, while the slots are laid out in the toolbar's own. A
        // separator's slot is not in buttons_, so a point on one gives null.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const int slot = toolbarSlotAt(local);
        for (int i = 0; i < int(buttons_.size()); ++i)
            if (buttons_[i] == slot)
                return child(i);
        return nullptr;
    }

private:
    std::vector<int> buttons_;
    mutable std::vector<QAccessible::Id> ids_;
};

// Qt passes the class name with its namespace. A null result leaves the object to Qt's other
// factories.
QAccessibleInterface* barsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("tarn::TToolBar"))
        if (auto* toolbar = qobject_cast<TToolBar*>(object))
            return new ToolbarAccessible(toolbar);
    if (className == QLatin1String("tarn::TStatusBar"))
        if (auto* bar = qobject_cast<TStatusBar*>(object))
            return new QAccessibleWidget(bar, QAccessible::StatusBar, QStringLiteral("Status bar"));
    return nullptr;
}

} // namespace

void installBarsAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    QAccessible::installFactory(barsFactory);
    installed = true;
}

} // namespace tarn
