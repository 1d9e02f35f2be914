#pragma once

#include "app/logic/dsk_file.h"

#include <QPointer>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarn {

class TMdiChild;
class TOrganizerFrame;
class TRecentFiles;
struct SavedFrameState;

// The program-wide desktop of the frame: the program state file read before the frame
// is shown and written at its orderly close, the window records read for the restore
// (restoredList) and collected while the program closes (desktopList), and the restore
// of the windows at start. It fills the children's ways to add their records, for its
// life.
class TFrameDesktop {
public:
    explicit TFrameDesktop(TOrganizerFrame& frame);
    ~TFrameDesktop();
    TFrameDesktop(const TFrameDesktop&) = delete;
    TFrameDesktop& operator=(const TFrameDesktop&) = delete;

    // Reads the state file into the live options, the new-folder defaults, the search
    // settings, the frame's values, restoredList and the recent files. A missing or
    // damaged file gives the defaults silently.
    bool readProgramState(SavedFrameState& frame, TRecentFiles& recent);
    // Writes the live values, desktopList and the recent files; false when the file
    // cannot be written.
    bool writeProgramState(const SavedFrameState& frame, const TRecentFiles& recent);

    // The records read for the restore; whether the one record's file is open already.
    int restoredEntryCount() const;
    bool onlyEntryIsOpen() const;
    // Reopens the windows of restoredList in order (ESC stops between windows), then
    // activates the window that was active; restoredList is dropped.
    void restoreDesktop();
    // The desktop record of the window openDocument is opening for the restore, or null.
    const TDskFile* restoringRecord() const;
    // openDocument made a window for the restoring record.
    void windowOpened(TMdiChild* child);

    // The orderly close collects records from here on (the active child is noted);
    // dropping ends both lists.
    void beginDesktopList();
    void dropDesktopList();
    bool desktopListExists() const { return desktopList_.has_value(); }
    // A closing (or renamed) window's state report goes into desktopList.
    void recordDesktopState(TMdiChild* child);

private:
    void activateRestoredWindow();

    TOrganizerFrame& frame_;
    std::vector<TDskFile> restoredList_;
    std::optional<std::vector<TDskFile>> desktopList_;
    int restoringEntryIndex_ = -1;
    QPointer<QWidget> windowToActivate_;
    QPointer<QWidget> activeAtClose_;
};

} // namespace tarn
