#pragma once

#include "editors/logic/edit_menu_state.h"
#include "editors/logic/search_settings.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <cstdint>

class QMouseEvent;

namespace tarn {

class TEditorControl;

// The editor window base: a widget whose whole area is one TEditorControl, with the
// edit commands shared by both editors (Select All, Find, Replace, Find Next,
// paragraph and case conversion). Meant to be the content of an MDI sub-window.
class TEditWindow : public QWidget {
    Q_OBJECT
public:
    explicit TEditWindow(QWidget* parent = nullptr);
    ~TEditWindow() override;

    TEditorControl* editor() const { return editor_; }

    // Runs a command of this window or of its edit control; false when the id is not
    // one of them (the caller passes it on). While the program is busy, commands that
    // change the text do nothing (and count as handled); Find Next still runs, as a
    // folder-wide search hands over with it. Subclasses extend and call the base.
    virtual bool handleCommand(int id);

    // Enabled states of the Edit popup's items, computed now.
    EditMenuStates editMenuState() const;

    // Activation marker: -9 after creation and every size change; markActivated
    // (called when the window becomes the active MDI child) sets 1 unless it is -9.
    std::int16_t activationMarker() const { return activationMarker_; }
    void setActivationMarker(std::int16_t value) { activationMarker_ = value; }
    void markActivated();

    // This window's copy of the search fields.
    const TSearchSettings& searchSettings() const { return search_; }
    // A folder-wide search hands its settings to the editor before Find Next.
    void takeSearchSettings(const TSearchSettings& settings);

    // The edit window that ran the last Find or Replace dialog (or none).
    static TEditWindow* lastWindowSearched();

    // Hooks for the edit control: right press, dropped files and double click. Each
    // returns true when it handled the event (the control then skips its default).
    virtual bool rightButtonPressed(QMouseEvent* event);
    virtual bool filesDropped(const QList<QUrl>& files);
    virtual bool doubleClicked(QMouseEvent* event);

    // The commands, also callable directly.
    void selectAll();
    void findCommand();
    void replaceCommand();
    void findNextCommand();
    void upperCaseCommand();
    void lowerCaseCommand();
    void convertIntoParagraphCommand();

protected:
    // The search's steps that the editors override: run the search (the loop), a new
    // search was started, no further match, whether a folder-wide search runs, and
    // whether the window is word wrapped.
    virtual void runSearch();
    virtual void searchStarted();
    virtual void noFurtherMatch();
    virtual bool folderSearchRunning() const;
    virtual bool isWordWrapped() const;

    // What the last run of the search did (for noFurtherMatch).
    bool lastRunReplacedSomething() const { return replacedInRun_; }

    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void searchDialog(bool replace);
    void convertCase(bool upper);

    TEditorControl* editor_;
    TSearchSettings search_;
    std::int16_t activationMarker_ = -9;
    bool replacedInRun_ = false;
    bool searching_ = false;
};

} // namespace tarn
