#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidgetItem;
class QListWidget;
class QTextBrowser;

namespace tarn {

// The program's help: HTML pages in the data directory's help folder, each help context
// number mapped to a page or an anchor by help/contexts.txt. A viewer window shows them
// with a contents button and a full-text search of the pages.
class THelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget* parent = nullptr);

    // The page (and anchor) of a context, relative to the help folder; the contents page
    // for a context without one.
    static QString pageOfContext(int context);
    static QString helpDirectory();
    static QString contentsPage() { return QStringLiteral("index.html"); }

    void showPage(const QString& page);
    void showContext(int context) { showPage(pageOfContext(context)); }
    // Puts the focus in the search field.
    void showSearch();
    // The pages whose text holds every word of the query (without regard to case).
    QStringList search(const QString& query) const;

    // The index: every page's title and every heading that carries an anchor, with the
    // page (and anchor) it leads to, in alphabetical order.
    struct IndexEntry {
        QString text;
        QString page;
    };
    static QList<IndexEntry> indexEntries();
    // Shows the index entries that hold every word of the search field (all of them when
    // it is empty) in the list of found pages.
    void showIndex();

    QTextBrowser* browser() const { return browser_; }
    QString currentPage() const { return current_; }

private:
    void runSearch();

    QTextBrowser* browser_;
    QLineEdit* searchField_;
    QListWidget* results_;
    QString current_;
};

} // namespace tarn
