#pragma once

#include "app/mdi/pvmdi_child.h"
#include "folder/folder_document.h"

#include <memory>
#include <string>

class QListWidget;

namespace tarn {

// The folder window (kind 0, class "TarnShelf"): one folder document shown in an MDI
// child. It owns the document, opens it in its deferred start-up, shows the caption and
// the topic names, saves for Save All and closes through the document's close questions.
class TFolderWindow : public PVMDIChild {
    Q_OBJECT
public:
    // fileName: the folder file, or empty for a new untitled folder. workingDirectory: the
    // folder's working directory made by the frame; the window takes it over.
    TFolderWindow(QWidget* parent, const std::string& fileName,
                  const std::string& workingDirectory);
    ~TFolderWindow() override;

    static QString windowClassName() { return QStringLiteral("TarnShelf"); }

    TFolderDocument& document() { return *document_; }
    // Opening and the finishing steps are done.
    bool loaded() const { return loaded_; }

    // A topic to go to once the folder has opened (a jump from the command line, a DDE
    // request or another window), or at once when it is open already.
    void setPendingTopic(const std::string& topic, int value);
    void openTopic(const std::string& topic, int value);

    // The caption: the folder title when set, else the file name (without its directory
    // when the option for folder titles asks so).
    QString caption() const;
    void updateCaption();

    bool canClose() override;
    qintptr sendMessage(int message, quintptr wParam, qintptr lParam) override;

    // Live folder windows.
    static int windowCount();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void openDocument();
    void connectDocumentHooks();
    // The topic names in list order; kept in one place so the list widget can change.
    void showTopicNames();
    bool save();

    std::unique_ptr<TFolderDocument> document_;
    QListWidget* topicList_;
    std::string pendingTopic_;
    bool loaded_ = false;
    bool openingPosted_ = false;
};

} // namespace tarn
