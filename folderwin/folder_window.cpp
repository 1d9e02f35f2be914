#include "folderwin/folder_window.h"

#include "app/mdi/frame_services.h"
#include "core/ansi_text.h"
#include "core/general_options.h"
#include "core/paths.h"
#include "qtservices/private_message.h"

#include <QListWidget>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace tarn {
namespace {

int& liveWindows() {
    static int count = 0;
    return count;
}

} // namespace

TFolderWindow::TFolderWindow(QWidget* parent, const std::string& fileName,
                             const std::string& workingDirectory)
    : PVMDIChild(parent), document_(fileName.empty() ? std::make_unique<TFolderDocument>()
                                                     : std::make_unique<TFolderDocument>(fileName)),
      topicList_(new QListWidget(this)) {
    ++liveWindows();
    setObjectName(windowClassName());
    document_->setRegistryValue(this);
    if (!workingDirectory.empty())
        document_->workingDirectory().adopt(workingDirectory);
    connectDocumentHooks();
    topicList_->setObjectName(QStringLiteral("topicList"));
    topicList_->setAccessibleName(tr("List of topics"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(topicList_);
    updateCaption();
    openingPosted_ = true;
    postPrivateMessage(this, deferredStartupMessage);
}

TFolderWindow::~TFolderWindow() {
    --liveWindows();
}

int TFolderWindow::windowCount() {
    return liveWindows();
}

void TFolderWindow::connectDocumentHooks() {
    TFolderDocumentHooks& hooks = document_->hooks();
    hooks.addRecentFile = [](const std::string& name, const std::string& label) {
        if (frameServices().addRecentFile)
            frameServices().addRecentFile(name, label);
    };
    hooks.removeRecentFile = [](const std::string& name) {
        if (frameServices().removeRecentFile)
            frameServices().removeRecentFile(name);
    };
    hooks.captionChanged = [this] { updateCaption(); };
    hooks.topicCountChanged = [this] {
        if (loaded_)
            showTopicNames();
    };
    // The window closes once the failed open has returned to the event loop.
    hooks.closeWindow = [this] { QTimer::singleShot(0, this, [this] { shutDown(); }); };
}

bool TFolderWindow::event(QEvent* event) {
    if (event->type() == PrivateMessageEvent::eventType()) {
        auto* message = static_cast<PrivateMessageEvent*>(event);
        sendMessage(message->message(), message->wParam(), message->lParam());
        return true;
    }
    return PVMDIChild::event(event);
}

qintptr TFolderWindow::sendMessage(int message, quintptr, qintptr) {
    switch (message) {
    case deferredStartupMessage:
        if (openingPosted_) {
            openingPosted_ = false;
            openDocument();
        }
        return 0;
    case saveMessage:
        return save() ? 0 : 1;
    case setCaptionMessage:
        updateCaption();
        return 0;
    default:
        return 0;
    }
}

void TFolderWindow::openDocument() {
    if (!document_->openFolderDocument())
        return; // the document has reported the failure and asked the window to close
    updateCaption();
    showTopicNames();
    document_->topics().resetDesktopState();
    loaded_ = true;
    if (!pendingTopic_.empty()) {
        const std::string topic = pendingTopic_;
        pendingTopic_.clear();
        openTopic(topic, 0);
    }
}

void TFolderWindow::showTopicNames() {
    topicList_->clear();
    for (const VTopic* topic : document_->topics().list())
        topicList_->addItem(QString::fromStdString(ansiToUtf8(topic->name())));
}

void TFolderWindow::setPendingTopic(const std::string& topic, int value) {
    if (loaded_)
        openTopic(topic, value);
    else
        pendingTopic_ = topic.substr(0, 255);
}

void TFolderWindow::openTopic(const std::string& topic, int) {
    // Until topics open in editors, going to a topic selects it in the list; the caret
    // position meant for its editor is dropped so no other window takes it.
    caretPositionToApply = -1;
    const int index = document_->topics().listIndexOf(utf8ToAnsi(topic));
    if (index < 0)
        return;
    topicList_->setCurrentRow(index);
    topicList_->scrollToItem(topicList_->item(index));
}

QString TFolderWindow::caption() const {
    const TFolderHeader& header = document_->header();
    if (!header.folderTitle.empty())
        return QString::fromStdString(ansiToUtf8(header.folderTitle.str()));
    const std::string& name = document_->fileName();
    const bool nameOnly =
        !document_->untitled() && generalOptions().hasFlag(flagNoPathInFolderTitles);
    return QString::fromStdString(document_->untitled() ? name : displayPath(name, nameOnly));
}

void TFolderWindow::updateCaption() {
    setWindowTitle(caption());
}

bool TFolderWindow::save() {
    if (document_->untitled()) {
        if (QWidget* window = subWindow())
            window->raise();
        return document_->saveFolderAs();
    }
    return document_->saveFolder(document_->fileName(), true);
}

bool TFolderWindow::canClose() {
    if (document_->forceClose() || !document_->opened())
        return true;
    return document_->canCloseFolder();
}

void TFolderWindow::focusInEvent(QFocusEvent* event) {
    PVMDIChild::focusInEvent(event);
    topicList_->setFocus();
}

} // namespace tarn
