/*
 * Runs the window of one folder: it owns the document, the topic list and the move buttons, and
 * passes events between them. The constructor only posts the opening; the posted message then
 * reads the folder, fills the list, restores the desktop and finally sets loaded_, which lets user
 * commands and position tracking through. The document calls back through its hooks and as its
 * observer, for captions, counts, editor texts and closing. Destruction runs the other way:
 * editors, list, working files, document. The live windows and their common font and icons are
 * kept in function statics.
 */
#include "folderwin/folder_window.h"

#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/general_options.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui_hooks.h"
#include "editors/editor_control.h"
#include "folder/folder_registries.h"
#include "folderwin/topic_edit_window.h"
#include "folderwin/topic_list_box.h"
#include "jumps/jump_chain.h"
#include "mdi/frame_services.h"
#include "mdi/mdi_child.h"
#include "mdi/window_placement.h"
#include "qtservices/dialog_units.h"
#include "qtservices/editor_font.h"
#include "qtservices/private_message.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <optional>

namespace tarn {
namespace {

constexpr int textCount = 45;
constexpr int textRestoringDesktop = 241;
constexpr const char* defaultEditorFace = "Times New Roman";
constexpr int defaultEditorPoints = 12;
constexpr int screenPixelsPerInch = 96;
// Message when the folder's topic editor font cannot be made.
constexpr int topicFontFailed = 134;

// Holds the windows in the order they were made. The constructor adds a window and the destructor
// takes it out as one of its last steps, so a window being destroyed can still be found here.
std::vector<TFolderWindow*>& liveWindows() {
    static std::vector<TFolderWindow*> windows;
    return windows;
}

// What all folder windows share: the one bold 10-point "Arial" of the count labels and
// the pictures of the move buttons, made by the first folder window and dropped with the
// last.
struct SharedLook {
    QFont labelFont;
    std::array<QIcon, 5> buttonIcons;
};
// Empty until the first window fills it, since fonts and pixmaps can be made only once the
// application object exists.
std::optional<SharedLook>& sharedLook() {
    static std::optional<SharedLook> look;
    return look;
}

// The pictures of the move buttons: an arrow up or down, with a bar for top and bottom,
// and a question mark for the explanation.
QIcon moveButtonIcon(int id) {
    QPixmap picture(16, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const bool up = id == moveUpButtonId || id == moveToTopButtonId;
    if (id == explainMovingButtonId) {
        painter.setPen(Qt::black);
        QFont font;
        font.setBold(true);
        font.setPixelSize(11);
        painter.setFont(font);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("?"));
        return QIcon(picture);
    }
    QPainterPath arrow;
    if (up) {
        arrow.moveTo(8, 2);
        arrow.lineTo(14, 10);
        arrow.lineTo(2, 10);
    } else {
        arrow.moveTo(2, 2);
        arrow.lineTo(14, 2);
        arrow.lineTo(8, 10);
    }
    arrow.closeSubpath();
    painter.drawPath(arrow);
    // The bar for the top covers y 0 to 2, ending where the up arrow's tip begins at y 2; the one
    // for the bottom covers y 10 to 12, starting at the down arrow's tip at y 10.
    if (id == moveToTopButtonId)
        painter.drawRect(2, 0, 12, 2);
    if (id == moveToBottomButtonId)
        painter.drawRect(2, 10, 12, 2);
    return QIcon(picture);
}

QString moveButtonName(int id) {
    switch (id) {
    case moveUpButtonId:
        return QStringLiteral("Move selected topics up");
    case moveDownButtonId:
        return QStringLiteral("Move selected topics down");
    case moveToTopButtonId:
        return QStringLiteral("Move selected topics to top");
    case moveToBottomButtonId:
        return QStringLiteral("Move selected topics to bottom");
    default:
        return QStringLiteral("How to move topics");
    }
}

QString fromAnsi(const std::string& text) {
    return QString::fromStdString(ansiToUtf8(text));
}

} // namespace

TFolderWindow::TFolderWindow(QWidget* parent, const std::string& fileName,
                             const std::string& workingDirectory)
    : PVMDIChild(parent),
      document_(fileName.empty() ? std::make_unique<TFolderDocument>()
                                 : std::make_unique<TFolderDocument>(fileName)) {
    liveWindows().push_back(this);
    setObjectName(windowClassName());
    setChildKind(folderWindowKind);
    loadKindMenu("OrgdirMenu", 5);
    document_->setRegistryValue(this);
    document_->setObserver(this);
    if (!workingDirectory.empty())
        document_->workingDirectory().adopt(workingDirectory);
    connectDocumentHooks();
    createControls();
    updateCaption();
    // Opening waits for the event loop, so the caller can first finish setting the window up, for
    // instance with setPendingTopic. The flag lets the startup message act only once.
    openingPosted_ = true;
    postPrivateMessage(this, deferredStartupMessage);
}

TFolderWindow::~TFolderWindow() {
    // The editors of the folder go first (they refer to its topics), then the list,
    // which reads the dictionary's keys, then the working files.
    for (TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(this)) {
        // An editor inside an MDI subwindow is its child, so deleting the subwindow takes the
        // editor along and leaves no empty frame behind.
        if (QMdiSubWindow* window = editor->subWindow())
            delete window;
        else
            delete editor;
    }
    delete list_;
    // This window is still among the live ones while paint messages are flushed below; the null
    // keeps ownerOfList from matching a deleted list.
    list_ = nullptr;
    // Needs the document, so it comes before the reset.
    removeWorkingFiles(*document_, [] { flushPaintMessages(); });
    document_.reset();
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (windows.empty())
        sharedLook().reset();
}

QSize TFolderWindow::sizeHint() const {
    const QSize base = dialogBaseUnits(font());
    return {base.width() * 60, base.height() * 18};
}

const std::vector<TFolderWindow*>& TFolderWindow::allWindows() {
    return liveWindows();
}

int TFolderWindow::windowCount() {
    return int(liveWindows().size());
}

// The address is only compared, never dereferenced, so one that belongs to no live window's list
// gives null.
TFolderWindow* TFolderWindow::ownerOfList(const void* list) {
    for (TFolderWindow* window : liveWindows())
        if (window->list_ && static_cast<const void*>(window->list_) == list)
            return window;
    return nullptr;
}

void TFolderWindow::createControls() {
    frameBox_ = new QGroupBox(this);
    frameBox_->setObjectName(QStringLiteral("frameBox"));
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("countLabel"));
    // This order fixes the indexes in buttons_: 0 up, 1 down, 2 top, 3 bottom, 4 explanation.
    // layOutControls, updateMoveButtons and mousePressEvent use the bare numbers, so a change here
    // has to be made there too.
    const int ids[] = {moveUpButtonId, moveDownButtonId, moveToTopButtonId, moveToBottomButtonId,
                       explainMovingButtonId};
    if (!sharedLook()) {
        SharedLook look{QFont(QStringLiteral("Arial")), {}};
        look.labelFont.setPointSize(10);
        look.labelFont.setBold(true);
        for (int i = 0; i < 5; ++i)
            look.buttonIcons[i] = moveButtonIcon(ids[i]);
        sharedLook() = look;
    }
    countLabel_->setFont(sharedLook()->labelFont);
    // The list refers to the topics of document_, which therefore has to exist before it and
    // outlive it.
    list_ = new TTopicListBox(document_->topics(), *this, this);
    list_->setObjectName(QStringLiteral("topicList"));
    list_->setLayoutMode(QListView::Batched);
    for (int i = 0; i < 5; ++i) {
        auto* button = new QToolButton(this);
        const int id = ids[i];
        button->setObjectName(QStringLiteral("button%1").arg(id));
        button->setIcon(sharedLook()->buttonIcons[i]);
        button->setAccessibleName(moveButtonName(id));
        button->setToolTip(moveButtonName(id));
        // A click on a button leaves the keyboard focus in the list, so arrow keys and type-ahead
        // go on working there.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, id] {
            // Asked again at the click, because the enabled state dates from the last
            // updateMoveButtons and the program may have become busy since. While loading, this
            // stops the explanation button too.
            if (!allowsChanges())
                return;
            switch (id) {
            case moveUpButtonId:
                moveSelectedTopics(MoveKind::up);
                break;
            case moveDownButtonId:
                moveSelectedTopics(MoveKind::down);
                break;
            case moveToTopButtonId:
                moveSelectedTopics(MoveKind::toTop);
                break;
            case moveToBottomButtonId:
                moveSelectedTopics(MoveKind::toBottom);
                break;
            default:
                infoBox(applicationName, "%s", loadText(179));
                break;
            }
        });
        buttons_[i] = button;
    }
    refreshCountLabel();
    updateMoveButtons();
    setFocusProxy(list_);
}

void TFolderWindow::connectDocumentHooks() {
    TFolderDocumentHooks& hooks = document_->hooks();
    // The frame's services are looked up at each call, not when the hook is set, so a service
    // installed later is used and a missing one is passed over.
    hooks.addRecentFile = [](const std::string& name, const std::string& label) {
        if (frameServices().addRecentFile)
            frameServices().addRecentFile(name, label);
    };
    hooks.removeRecentFile = [](const std::string& name) {
        if (frameServices().removeRecentFile)
            frameServices().removeRecentFile(name);
    };
    hooks.captionChanged = [this] { updateCaption(); };
    hooks.modifiedChanged = [this] { updateCaption(); };
    // During reading the count would change with the topics; finishOpening shows the final number
    // once.
    hooks.topicCountChanged = [this] {
        if (loaded_)
            refreshCountLabel();
    };
    hooks.handInEditorTexts = [this] { return handInEditorTexts(); };
    hooks.handInEditorText = [](void* editor, bool close) {
        return static_cast<TTopicEditWindow*>(editor)->writeForStore(close);
    };
    hooks.closeTopicEditors = [this] { return closeTopicEditors(); };
    hooks.storeListState = [this] { storeListState(); };
    // The window closes once the failed open has returned to the event loop.
    hooks.closeWindow = [this] { QTimer::singleShot(0, this, [this] { shutDown(); }); };
    connectDesktopHooks();
}

bool TFolderWindow::allowsChanges() const {
    return loaded_ && !programBusy();
}

int TFolderWindow::tabSize() const {
    // A size of zero or less in the header means the default.
    const int size = document_->header().tabSize;
    return size > 0 ? size : defaultTabSize;
}

bool TFolderWindow::remembersTopicWindows() const {
    const TFolderHeader& header = document_->header();
    return header.openAtLastPosition != 0 || header.openOnTop != 0 || header.restoreDesktop != 0;
}

// ---- Messages ----

bool TFolderWindow::event(QEvent* event) {
    // Posted messages end in the same sendMessage that callers can use directly; its result is
    // lost on this way, as there is nobody to receive it.
    if (event->type() == PrivateMessageEvent::eventType()) {
        auto* message = static_cast<PrivateMessageEvent*>(event);
        sendMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return PVMDIChild::event(event);
}

qintptr TFolderWindow::sendMessage(int message, quintptr wParam, qintptr lParam) {
    switch (message) {
    case deferredStartupMessage:
        // A second startup message finds the flag cleared and does not open the folder again.
        if (openingPosted_) {
            openingPosted_ = false;
            openDocument();
        }
        return 0;
    case refreshTopicCountMessage:
        refreshCountLabel();
        return 0;
    case continueSearchMessage:
        continueSearch();
        return 0;
    case saveMessage:
        if (document_->untitled())
            activateSelf();
        // The answer is 0 when saveCommand succeeded and 1 when it did not.
        return saveCommand() ? 0 : 1;
    case clearSearchHandedOverMessage:
        clearSearchHandedOver();
        return 0;
    case setCaptionMessage:
        updateCaption();
        return 0;
    case topicsDroppedMessage:
        // The Ctrl key is read when the message is handled, not when it was sent. lParam carries
        // the address of a list.
        dropTopics(wParam != 0,
                   QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier),
                   reinterpret_cast<const void*>(lParam));
        return 0;
    default:
        return 0;
    }
}

void TFolderWindow::focusInEvent(QFocusEvent* event) {
    PVMDIChild::focusInEvent(event);
    list_->setFocus();
}

void TFolderWindow::mousePressEvent(QMouseEvent* event) {
    // Clicks are dropped entirely here, without reaching the base class, until the folder is
    // loaded and the program is idle.
    if (programBusy() || !loaded_)
        return;
    // A click on the explanation button's place acts as that button, even when the
    // button is covered.
    if (event->button() == Qt::LeftButton &&
        buttons_[4]->geometry().contains(event->position().toPoint())) {
        buttons_[4]->click();
        return;
    }
    // The right button elsewhere on the window: the folder popup menu.
    if (event->button() == Qt::RightButton && list_->itemCount() > 0) {
        showPopupMenu(event->globalPosition().toPoint(), false);
        return;
    }
    PVMDIChild::mousePressEvent(event);
}

void TFolderWindow::activated() {
    // The first activation records where the window stands, so that storeRectangle does not take
    // the starting position for a move by the user.
    if (lastRect_.isNull())
        lastRect_ = subWindow() ? subWindow()->geometry() : geometry();
    updateMoveButtons();
}

void TFolderWindow::activateSelf() {
    if (frameServices().activateChild)
        frameServices().activateChild(this);
    else if (QMdiSubWindow* window = subWindow())
        window->raise();
}

// ---- Layout and placement ----

void TFolderWindow::resizeEvent(QResizeEvent* event) {
    PVMDIChild::resizeEvent(event);
    QMdiSubWindow* window = subWindow();
    // A minimized window has no room for the controls, and its size must not replace the
    // remembered one.
    if (window && window->isMinimized())
        return;
    layOutControls();
    // headerRead leaves a rectangle here when the window was minimized or maximized at the time of
    // reading. The first resize in the normal state applies it.
    if (window && !window->isMaximized() && pendingNormalRect_.isValid()) {
        const QRect rect = pendingNormalRect_;
        // Cleared before placing, because placing the window can resize it and come back into this
        // method.
        pendingNormalRect_ = QRect();
        placeStoredRect(window, rect);
    }
    storeRectangle();
}

void TFolderWindow::moveEvent(QMoveEvent* event) {
    PVMDIChild::moveEvent(event);
    storeRectangle();
}

void TFolderWindow::storeRectangle() {
    QMdiSubWindow* window = subWindow();
    // Only a normal window of a loaded folder counts. Placing the window from the header during
    // opening would otherwise mark the desktop as changed.
    if (!window || window->isMinimized() || window->isMaximized() || !loaded_)
        return;
    const QRect rect = window->geometry();
    if (rect == lastRect_)
        return;
    lastRect_ = rect;
    document_->setDesktopChanged();
}

void TFolderWindow::layOutControls() {
    // Distances are fractions of the dialog base units, multiplied before dividing so that the
    // integer division loses little. With units of 8 by 16 and a window of 640 by 400, the list
    // starts at 24, 40 and is 582 by 340, and the buttons stand at x 618, 18 wide.
    const QSize base = dialogBaseUnits(font());
    const int bx = base.width();
    const int by = base.height();
    const int w = width();
    const int h = height();
    frameBox_->setGeometry(2 * bx, by, w - 21 * bx / 4, h - 15 * by / 8);
    countLabel_->setGeometry(4 * bx, 5 * by / 4, w - 34 * bx / 4, by);
    const int listHeight = h - 30 * by / 8;
    list_->setGeometry(3 * bx, 5 * by / 2, w - 29 * bx / 4, listHeight);
    buttons_[4]->setGeometry(w - 14 * bx / 4, by, 14 * bx / 4, by);
    const int x = w - 11 * bx / 4;
    const int bw = 9 * bx / 4;
    const int bh = 9 * by / 8;
    const int top = 5 * by / 2;
    // Centres the up and down buttons as a pair beside the list. In the same example upY is 40 +
    // (340 - 36 - 8) / 2 = 188, and the down button follows at 188 + 18 + 4 = 210.
    const int upY = top + (listHeight - 2 * bh - by / 2) / 2;
    buttons_[2]->setGeometry(x, top, bw, bh);
    buttons_[0]->setGeometry(x, upY, bw, bh);
    buttons_[1]->setGeometry(x, upY + bh + by / 4, bw, bh);
    buttons_[3]->setGeometry(x, top + listHeight - bh, bw, bh);
}

void TFolderWindow::updateMoveButtons() {
    // Up and top share one command state, and so do down and bottom, so each pair is enabled or
    // disabled together.
    const bool up = commandState(foldercmd::moveUp).enabled;
    const bool down = commandState(foldercmd::moveDown).enabled;
    buttons_[0]->setEnabled(up);
    buttons_[2]->setEnabled(up);
    buttons_[1]->setEnabled(down);
    buttons_[3]->setEnabled(down);
}

void TFolderWindow::refreshCountLabel() {
    const QString text = QString::fromUtf8(formatText(textCount, list_->itemCount()));
    countLabel_->setText(text);
    countLabel_->setAccessibleName(text);
}

void TFolderWindow::showAddProgress(int count) {
    // The label follows in steps of 5 and the list in steps of 100: at 300 both are renewed, at
    // 305 only the label. Painting for each topic would slow a long addition.
    if (count % 5 == 0)
        refreshCountLabel();
    if (count % 100 == 0) {
        // The caller is expected to have switched updates off; they are on just for this repaint
        // and off again afterwards, so the caller has to switch them on at the end.
        list_->setUpdatesEnabled(true);
        list_->viewport()->repaint();
        list_->setUpdatesEnabled(false);
    }
}

// ---- Caption ----

QString TFolderWindow::caption() const {
    const TFolderHeader& header = document_->header();
    // A title given in the options wins over the file name, also for an untitled folder.
    if (!header.folderTitle.empty())
        return fromAnsi(header.folderTitle.str());
    const std::string& name = document_->fileName();
    const bool nameOnly =
        !document_->untitled() && generalOptions().hasFlag(flagNoPathInFolderTitles);
    return QString::fromStdString(document_->untitled() ? name : displayPath(name, nameOnly));
}

void TFolderWindow::updateCaption() {
    // The modified marker shows while the folder or one of its topic editors has unsaved
    // changes.
    bool modified = document_->modified();
    for (const TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(this))
        modified = modified || editor->editor()->isModified();
    setTitleWithMarker(this, caption(), modified);
}

// ---- Opening ----

void TFolderWindow::openDocument() {
    // While the list is not interactive the topics are appended without rows; SetInteractive(true)
    // then shows them in one step. After a failed opening the list stays like this and loaded_
    // stays false.
    list_->SetInteractive(false);
    if (!document_->openFolderDocument())
        return; // the document has reported the failure and asked the window to close
    list_->SetInteractive(true);
    // Comes after SetInteractive(true), so that the complete list is measured.
    if (document_->header().listHScroll != 0)
        list_->EnableHScroll();
    // A first selection for folders without a stored desktop; restoreDesktop may replace it.
    if (list_->itemCount() > 0)
        list_->selectOnlyItem(0);
    updateCaption();
    finishOpening();
}

void TFolderWindow::createEditorFont(int failureText) {
    // The folder's font (a record without a height has its size in points beside it),
    // else the program's default topic editor font.
    const TFolderHeader& header = document_->header();
    TLogFont stored = header.editorFont;
    // A negative height means the character height without internal leading. Twelve points at 96
    // pixels per inch give -(12 * 96 / 72) = -16; the default font below is set to 16 pixels by
    // the same sum.
    if (stored.height == 0 && header.editorFontPoints > 0)
        stored.height = std::int16_t(-(header.editorFontPoints * screenPixelsPerInch / 72));
    QFont defaultFont(QString::fromLatin1(defaultEditorFace));
    defaultFont.setPixelSize(defaultEditorPoints * screenPixelsPerInch / 72);
    editorFont_ = makeEditorFont(stored, defaultFont, failureText, false);
}

void TFolderWindow::finishOpening() {
    createEditorFont(topicFontFailed);
    TFolderHeader& header = document_->header();
    // A folder switched on for one opening by the program-wide desktop restores only
    // while that desktop is on; NoRestoreFolder switches every folder's restore off.
    if ((header.restoreDesktop == TFolderHeader::restoreDesktopTemporarily &&
         generalOptions().restoreDesktop == 0) ||
        (header.restoreDesktop != 0 && readFlag(keyNoRestoreFolder))) {
        // Written back as off, not just skipped, so the changed header is marked for storing.
        header.restoreDesktop = 0;
        document_->setDesktopChanged();
    }
    // Both branches end with the topics' state flags reset, as restoreDesktop does it itself.
    // storeListState only adds flags, so old ones would otherwise mix with the new.
    if (header.restoreDesktop != 0)
        restoreDesktop();
    else
        document_->topics().resetDesktopState();
    // The temporary setting has served its one opening; left in place, it would restore again at
    // the next.
    if (header.restoreDesktop == TFolderHeader::restoreDesktopTemporarily) {
        header.restoreDesktop = 0;
        document_->setDesktopChanged();
    }
    refreshCountLabel();
    updateMoveButtons();
    setAcceptDrops(true);
    frameBox_->setAcceptDrops(true);
    // Set only now, so the window moves and clicks of the opening phase had no effect on the
    // folder. From here setPendingTopic opens topics directly.
    loaded_ = true;
    if (!pendingTopic_.empty()) {
        // Copied and cleared before opening, so that the request is used up even if openTopic
        // leads back into this window.
        const std::string topic = pendingTopic_;
        pendingTopic_.clear();
        // The wanted caret position is a shared variable that other openings may have changed
        // since, so the value saved with the request is put back just before use.
        caretPositionToApply = pendingCaret_;
        openTopic(topic, pendingValue_);
    }
    // Comes last, after the editors and the pending topic have been opened with the window in its
    // usual state.
    if (minimizeWhenOpened_) {
        minimizeWhenOpened_ = false;
        minimizeWindowAt(subWindow(), minimizedIcon_);
    }
}

// Uses the list's selection as a tool: first the topics whose editors were open are selected and
// opened by the ordinary command, then the stored selection, caret and top item replace it. When
// the user cancels, the second part is skipped and the topics selected for opening stay selected.
void TFolderWindow::restoreDesktop() {
    desktopRestoring_ = true;
    TTopicDictionary& topics = document_->topics();
    beginLongOperation(loadText(textRestoringDesktop));
    list_->deselectAll();
    for (int i = 0; i < list_->itemCount(); ++i)
        if (topics.stateFlagsAt(i) & TTopicRecord::editorWasOpen)
            list_->setItemSelected(i, true);
    openSelectedTopics();
    // An operation that no longer runs was stopped during the opening of the editors; otherwise
    // one more poll catches a request that is still waiting.
    bool cancelled = !longOperationRunning || pollLongOperation();
    if (!cancelled) {
        list_->deselectAll();
        for (int i = 0; i < list_->itemCount(); ++i) {
            const std::uint16_t flags = topics.stateFlagsAt(i);
            if (flags & TTopicRecord::selectedInList)
                list_->setItemSelected(i, true);
            if (flags & TTopicRecord::topOfList) {
                list_->setCaretItem(i);
                list_->setTopIndex(i);
            }
        }
    }
    endLongOperation();
    // Only after both passes, since they read these flags.
    topics.resetDesktopState();
    desktopRestoring_ = false;
    if (uiHooks().showStatusText)
        uiHooks().showStatusText({});
    activateDesktopWindow();
}

void TFolderWindow::setPendingTopic(const std::string& topic, int value) {
    if (loaded_) {
        openTopic(topic, value);
    } else {
        // Kept until finishOpening. The name is cut to the longest a topic can have, and a second
        // request before the end of loading replaces the first.
        pendingTopic_ = characterPrefix(topic, maxTopicNameLength);
        pendingValue_ = value;
        pendingCaret_ = caretPositionToApply;
    }
}

// ---- Closing ----

bool TFolderWindow::canClose() {
    // A running search holds the window open, even against a forced close, because this test comes
    // first.
    if (searchRunning())
        return false;
    // A forced close, or a folder that was never opened, asks the document nothing.
    if (document_->forceClose() || !document_->opened())
        return true;
    return document_->canCloseFolder();
}

bool TFolderWindow::closeTopicEditors() {
    // Positions of minimized windows are noted while the editors still have windows.
    if (QMdiSubWindow* window = subWindow())
        rememberIconPositions(window->mdiArea());
    for (TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(this)) {
        // The first editor that refuses stops the loop. Those before it are already closed by
        // then, so false does not mean that nothing has changed.
        if (!editor->canClose())
            return false;
        editor->shutDown();
    }
    return true;
}

bool TFolderWindow::handInEditorTexts() {
    // Writes the texts without closing the editors and stops at the first failure; texts handed in
    // before it stay handed in.
    for (TTopicEditWindow* editor : TTopicEditWindow::EditorsOfFolder(this))
        if (!editor->writeForStore(false))
            return false;
    return true;
}

void TFolderWindow::storeListState() {
    TTopicDictionary& topics = document_->topics();
    for (int index : list_->selectedItems())
        topics.setStateFlagsAt(index, TTopicRecord::selectedInList);
    // An empty list gives -1 and then no topic is marked as the top one. Flags are only added
    // here; finishOpening has reset the old ones.
    const int top = list_->GetTopIndex();
    if (top >= 0)
        topics.setStateFlagsAt(top, TTopicRecord::topOfList);
}

// ---- The list's owner ----

bool TFolderWindow::topicOpen(const VTopic& topic) {
    return editorOf(topic) != nullptr;
}

bool TFolderWindow::topicSized(const VTopic& topic) {
    // A topic without info has no record and so counts as not placed.
    return topic.info && topic.info->record.windowPositionSet();
}

TopicDropTarget TFolderWindow::dropTargetFor(QWidget* widget) {
    TopicDropTarget target;
    // Climbs from the widget under the pointer to its parents. Folder windows and editors lie
    // inside the MDI area, so they are met before it, and programWindow results only for its free
    // space. A null widget or one outside these gives the default target.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* folder = qobject_cast<TFolderWindow*>(w)) {
            target.kind = TopicDropTarget::folderWindow;
            target.receiver = folder;
            return target;
        }
        if (auto* editor = qobject_cast<TTopicEditWindow*>(w)) {
            target.kind = TopicDropTarget::editor;
            target.receiver = editor;
            return target;
        }
        if (qobject_cast<QMdiArea*>(w)) {
            target.kind = TopicDropTarget::programWindow;
            return target;
        }
    }
    return target;
}

void TFolderWindow::refreshTopicCount() {
    refreshCountLabel();
    updateMoveButtons();
}

void TFolderWindow::listDoubleClicked() {
    if (programBusy() || !loaded_)
        return;
    // Opening one topic records where the user was, as a topic selected in this list.
    if (list_->selectedCount() == 1 && frameServices().pushJump) {
        // The jump is recorded before the topic opens, while the list selection is still the place
        // to return to. The name is converted because the list holds ANSI text.
        std::string name;
        list_->GetItemText(list_->firstSelected(), name);
        frameServices().pushJump(document_->fileName(), ansiToUtf8(name), TJumpInfo::listSelection,
                                 -1);
    }
    openSelectedTopics(true);
}

void TFolderWindow::topicsReordered() {
    // A new order is a change to the folder itself, unlike a moved window, which only calls
    // setDesktopChanged.
    document_->setModified();
    updateMoveButtons();
}

void TFolderWindow::selectionChanged() {
    updateMoveButtons();
}

void TFolderWindow::showHelp(int context) {
    if (frameServices().showHelp)
        frameServices().showHelp(context);
}

// ---- Reading and writing ----

void TFolderWindow::processPendingEvents() {
    // Paint events only, and not for every topic: a large folder reads much faster.
    if (++pollsSinceRead_ % 256 == 0)
        flushPaintMessages();
}

void TFolderWindow::headerRead(TFolderData& folder) {
    // The list shows a size of 8 to 18 points; the folder keeps the size it shows, so that
    // Enlarge and Reduce go on from there. (The file layer itself keeps every byte.)
    folder.header.bringListFontIntoRange();
    const TFolderHeader& header = folder.header;
    list_->setListFontPoints(header.listFontSize);
    updateCaption();
    const TWindowRect& rect = header.windowRect;
    QMdiSubWindow* window = subWindow();
    // A header without a position, or with an empty rectangle, leaves the window where it was
    // placed.
    if (!window || rect.isNotSet() || rect.width <= 0 || rect.height <= 0)
        return;
    const QRect wanted(rect.x, rect.y, rect.width, rect.height);
    // Placing a minimized or maximized window now would end that state, so the rectangle waits for
    // resizeEvent.
    if (window->isMinimized() || window->isMaximized())
        pendingNormalRect_ = wanted;
    else
        placeStoredRect(window, wanted);
}

void TFolderWindow::showReadProgress(TFolderData&, int) {
    flushPaintMessages();
}

void TFolderWindow::updateWindowRect(TFolderData& folder) {
    QMdiSubWindow* window = subWindow();
    if (!window)
        return;
    // Takes the window's normal rectangle, so that saving while it is maximized or minimized does
    // not store that size. The record holds 16-bit numbers, hence the casts; values have to lie
    // between -32768 and 32767.
    const QRect rect = normalWindowRect(window);
    folder.header.windowRect = {std::int16_t(rect.x()), std::int16_t(rect.y()),
                                std::int16_t(rect.width()), std::int16_t(rect.height())};
}

} // namespace tarn
