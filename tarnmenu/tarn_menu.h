#pragma once

#include "resources/menu_resources.h"
#include "tarnmenu/logic/tarn_menu_file.h"
#include "tarnmenu/logic/tarn_menu_model.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tarn {

class TFileEditWindow;

// What TarnMenu asks of the frame. An empty hook does nothing and reports success.
struct TTarnMenuHost {
    // Opens a folder file in a folder window with the topic (UTF-8) selected (empty:
    // none); the frame's openDocument.
    std::function<bool(const std::string& path, const std::string& topic)> openFolder;
    // Shows a help context.
    std::function<void(int context)> showHelp;
    // Runs a command through the frame's dispatcher (the active editor first); without it
    // the menu's owner runs it.
    std::function<void(int command)> dispatchCommand;
    // Whether a command's menu item is enabled now; without it every item is.
    std::function<bool(int command)> commandEnabled;
};

// The pop-up menu of snippets that the user defines as a folder (one object for the
// whole program, owned by the frame). It finds the menu file, builds the menu from it
// (again whenever the file changed on disk), shows it on a right click or Alt+M in an
// editor, and carries out its items and its four management commands.
//
// Qt cannot break a pop-up menu into columns: a level's columns are shown one after
// another, a separator between them.
class TTarnMenu : public QObject {
    Q_OBJECT
public:
    explicit TTarnMenu(TTarnMenuHost host = {}, QObject* parent = nullptr);
    ~TTarnMenu() override;

    // Builds the menu when needed and pops it up at the screen point, owned by the editor
    // window; false when no menu could be shown.
    bool ShowPopup(TFileEditWindow* owner, QPoint screenPoint);
    // Carries out the command when its number is TarnMenu's (900 to 903 plus the number of
    // items); false leaves it to the editor.
    bool HandleCommand(int command, TFileEditWindow* editor);

    // The menu file in use (full path), empty until one has been found.
    const std::string& menuFileName() const { return menuFile_; }
    // The built menu and its model; null when none is built.
    QMenu* topMenu() const { return topMenu_; }
    const TarnMenuModel* model() const { return built_ ? &model_ : nullptr; }

    // Discards the built menus; forgetFile also forgets the file name.
    void reset(bool forgetFile);

private:
    bool ensureBuilt();
    bool build();
    // The Qt menu of a level's entries; null after message 326 or 331.
    QMenu* makeMenu(const std::vector<TarnMenuEntry>& entries, const QString& title,
                    QWidget* parent);
    QMenu* makeResourceMenu(const std::vector<MenuItemResource>& items, const QString& title,
                            QWidget* parent);
    QAction* addCommand(QMenu* menu, const QString& text, int command);
    void runMenuCommand(int command);
    void chooseItem(int index, TFileEditWindow* editor);
    void showMessage(int index, const std::string& message);
    void insertExpansion(const std::string& itemText, TFileEditWindow* editor);
    void switchFile();
    void editCurrent();
    void switchToDefault();
    void showAgain();
    // Opens the menu file as a folder with the topic (Windows-1252) selected when given; a
    // shipped file is copied
    // to the settings directory first and the copy becomes the menu file.
    void openForEditing(const std::string& topic);

    TTarnMenuHost host_;
    std::string menuFile_;
    std::optional<TarnMenuFileStamp> fileTime_;
    TarnMenuModel model_;
    bool built_ = false;
    bool inUseOnly_ = false;
    QMenu* topMenu_ = nullptr;
    QPointer<TFileEditWindow> owner_;
    QPoint lastPoint_;
};

} // namespace tarn
