#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <string>
#include <string_view>

class QFont;
class QMdiSubWindow;
class QWidget;

namespace tarn {

struct TDskFile;
struct TKindMenu;

// The kinds of MDI children (childKind).
inline constexpr std::int16_t folderWindowKind = 0;
inline constexpr std::int16_t topicWindowKind = 1;
inline constexpr std::int16_t textWindowKind = 2;

// A menu item's state as its owner reports it: grayed when not enabled.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// What every MDI child of the frame is: a kind, the class name by which the frame
// recognises children, and the answers the frame's command dispatcher asks. A child
// says which command ids it carries out and their state; the ids it does not carry out
// go on to the frame.
class TMdiChild {
public:
    virtual ~TMdiChild();

    std::int16_t childKind() const { return childKind_; }
    // "PVMDIChild" or "PVMDIEditChild".
    virtual const char* className() const = 0;
    virtual QWidget* childWidget() = 0;

    // Whether this child carries out the command; the dispatcher then calls runCommand
    // and asks commandState for the menu item.
    virtual bool handlesCommand(int id) const = 0;
    virtual CommandState commandState(int id) const;
    virtual void runCommand(int id) = 0;

    // A private message sent (not posted) by the frame; the answer. Nonzero stops
    // TOrganizerFrameBase::sendToKind.
    virtual qintptr sendMessage(int message, quintptr wParam, qintptr lParam);

    // The close question (save prompts); true when the child may close.
    virtual bool canClose() = 0;
    // Closes the child after canClose agreed, without asking again.
    void shutDown();
    bool closeAgreed() const { return closeAgreed_; }

    // The window state report for the program-wide desktop: fills the record (file,
    // place, state) and answers true, or false for a child the desktop does not keep
    // (topic editors, untitled windows).
    virtual bool reportDesktopState(TDskFile& record);

    // The file of the document the child shows (a topic editor: its folder's), empty for
    // an untitled one. A file dialog asked for while the child is active starts there.
    virtual std::string documentPath() const { return {}; }

    // The child became the active MDI child.
    virtual void activated() {}
    // Editor children take the font and tab size of their kind.
    virtual void setEditorFont(const QFont& font);
    virtual void setTabSize(int tabSize);

    // Fills the kind's slot of the per-kind menu table once: the menu of that name with
    // its Window popup at the position, and the accelerator table of the same name (none
    // when there is no such table). A name without a menu leaves the slot empty, and the
    // frame's menu stays while such a child is active.
    void loadKindMenu(std::string_view menuName, int windowPopupPosition);
    // The menu of the child's kind, or null when it is not loaded.
    const TKindMenu* kindMenu() const;

    // The sub-window the child lives in, or null.
    QMdiSubWindow* subWindow();

protected:
    void setChildKind(std::int16_t kind) { childKind_ = kind; }

private:
    std::int16_t childKind_ = 0;
    bool closeAgreed_ = false;
};

// The child a sub-window holds, or null.
TMdiChild* mdiChildOf(QMdiSubWindow* window);

// A window's title as lists show it: a changed window's modified marker ("[*]" at the
// end of its title) as "*" with shownMarker, else left out.
QString titleShown(const QWidget* window, bool shownMarker = true);

// Sets a window's title and modified state: a modified window's title carries the
// marker titleShown reads, so that titles read back stay the plain names otherwise.
void setTitleWithMarker(QWidget* window, const QString& title, bool modified);

} // namespace tarn
