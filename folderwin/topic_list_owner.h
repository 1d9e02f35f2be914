#pragma once

#include <QPoint>
#include <QStringList>

class QWidget;

// What a topic list needs from the folder window that owns it. The folder window
// implements it; the list never depends on the window's class.
namespace tarn {

class VTopic;

// A window that topics may be dropped on, as the owner classifies it.
struct TopicDropTarget {
    enum Kind {
        outside,       // not a window of the program's main frame: drops are ignored
        folderWindow,  // another folder window
        editor,        // an editor window (for its edit control, the editor window)
        programWindow, // any other window of the program
    };
    Kind kind = outside;
    // The window that receives the topic-drop message (folder windows and editors).
    QWidget* receiver = nullptr;
};

class TTopicListOwner {
public:
    virtual ~TTopicListOwner() = default;

    // The folder window: its own rectangle bounds the auto-scroll zones, and dropping
    // on it outside the list does nothing. Topic-drop messages that reach the list from
    // other lists are forwarded to it.
    virtual QWidget* folderWindow() = 0;
    // An editor window shows the topic.
    virtual bool topicOpen(const VTopic& topic) = 0;
    // The folder remembers a window size and position for the topic.
    virtual bool topicSized(const VTopic& topic) = 0;
    // What the widget under the pointer is, for a widget outside this list and its
    // folder window. Other topic lists are recognised by the list itself.
    virtual TopicDropTarget dropTargetFor(QWidget* widget) = 0;

    // The topic count changed (loading ended, the order was switched): show it.
    virtual void refreshTopicCount() = 0;
    // A double click on an item, Enter, or OK in "Select Topic Beginning with...":
    // open the selected topics (or follow link topics).
    virtual void listDoubleClicked() = 0;
    // The right button was pressed in the list (not while busy), at pos in the list's
    // coordinates: the topic popup menu.
    virtual void rightButtonPressed(QPoint pos) = 0;
    // Topics were reordered by dragging: the folder is changed, the menus follow.
    virtual void topicsReordered() = 0;
    // The selection changed: the menus follow.
    virtual void selectionChanged() {}
    // A press in the list clears the window's activation marker.
    virtual void clearActivationMarker() {}
    // The pointer moves over the list without a button: the toolbar's button hint goes.
    virtual void clearToolbarHint() {}
    // Files (local paths) were dropped on the list from a file manager.
    virtual void filesDropped(const QStringList& paths) { (void)paths; }
    // The help file at a context ("Select Topic Beginning with..." help button).
    virtual void showHelp(int context) { (void)context; }
};

} // namespace tarn
