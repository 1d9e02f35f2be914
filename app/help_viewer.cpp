/*
 * Shows HTML help pages in a window and finds them by context number, by full text or by index
 * entry. The search and the index read the help folder's pages anew each time, take their words
 * from the same field and fill the same list. Each page or entry found keeps its target in the
 * item's user role, and activating it leads to showPage. The context map is read just once and
 * kept.
 */
#include "app/help_viewer.h"

#include "core/settings.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace tarn {
namespace {

// "number page[#anchor]" lines; "#" at the start of a line begins a comment.
QHash<int, QString> readContextMap() {
    QHash<int, QString> map;
    QFile file(THelpViewer::helpDirectory() + QStringLiteral("/contexts.txt"));
    // Without the file the map stays empty, and every context leads to the contents page.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return map;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // A line "12 files.html#open" maps 12 to "files.html#open"; further words are ignored.
        // Lines without a number or a page are skipped, and a repeated number takes the later
        // page.
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = false;
        const int context = parts.value(0).toInt(&ok);
        if (ok && parts.size() >= 2)
            map.insert(context, parts[1]);
    }
    return map;
}

// Goes through a text document so that a search sees the words a reader sees, not tags or
// entities. An unreadable file gives an empty text, which matches no word.
QString pageText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

QString plainHeading(QString html) {
    // Tags go first; the document then decodes the entities, and simplified() joins broken lines.
    // "<b>Cut &amp; Paste</b>" becomes "Cut & Paste".
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText().simplified();
}

// The words of a query: its parts between spaces.
QStringList queryWords(const QString& query) {
    return query.split(u' ', Qt::SkipEmptyParts);
}

// Matches parts of words: "fold" is found in "Folders". An empty word list gives true, which is
// how the index shows everything for an empty field.
bool holdsEveryWord(const QString& text, const QStringList& words) {
    return std::all_of(words.begin(), words.end(), [&](const QString& word) {
        return text.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace

QString THelpViewer::helpDirectory() {
    // No slash is added, so this relies on programDirectory() ending in one.
    return QString::fromStdString(programDirectory()) + QStringLiteral("help");
}

QString THelpViewer::pageOfContext(int context) {
    // Read at the first call and kept until the program ends, so later changes to the context file
    // have no effect before a restart.
    static const QHash<int, QString> map = readContextMap();
    return map.value(context, contentsPage());
}

// Qt::Window makes this a window of its own even when it has a parent.
THelpViewer::THelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)),
      searchField_(new QLineEdit(this)), results_(new QListWidget(this)) {
    setWindowTitle(tr("TarnFolders Help"));
    setObjectName(QStringLiteral("helpViewer"));
    // Pages are named relative to the help folder, as in "index.html"; the browser finds them
    // through this path.
    browser_->setSearchPaths({helpDirectory()});
    browser_->setOpenExternalLinks(true);
    browser_->setAccessibleName(tr("Help page"));
    searchField_->setPlaceholderText(tr("Words to search for or to find in the index"));
    searchField_->setAccessibleName(tr("Search the help for"));
    results_->setAccessibleName(tr("Pages found"));
    // The list takes no room until a search or the index fills it.
    results_->hide();

    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* back = new QPushButton(tr("&Back"), this);
    auto* index = new QPushButton(tr("&Index"), this);
    auto* find = new QPushButton(tr("&Search"), this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(index);
    bar->addWidget(searchField_, 1);
    bar->addWidget(find);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(results_);
    layout->addWidget(browser_, 1);

    connect(contents, &QPushButton::clicked, this, [this] { showPage(contentsPage()); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(index, &QPushButton::clicked, this, &THelpViewer::showIndex);
    connect(find, &QPushButton::clicked, this, &THelpViewer::runSearch);
    connect(searchField_, &QLineEdit::returnPressed, this, &THelpViewer::runSearch);
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    // Links and the Back button change the page without going through showPage; this keeps
    // current_ right for them as well.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { current_ = url.toString(); });
    resize(640, 520);
}

void THelpViewer::showPage(const QString& page) {
    current_ = page;
    browser_->setSource(QUrl(page));
    show();
    raise();
    activateWindow();
}

void THelpViewer::showSearch() {
    show();
    raise();
    activateWindow();
    searchField_->setFocus();
    searchField_->selectAll();
}

QStringList THelpViewer::search(const QString& query) const {
    const QStringList words = queryWords(query);
    QStringList found;
    // An empty query finds no page. Without this check holdsEveryWord would accept them all.
    if (words.isEmpty())
        return found;
    const QDir directory(helpDirectory());
    for (const QString& name :
         directory.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        if (holdsEveryWord(pageText(directory.filePath(name)), words))
            found << name;
    }
    return found;
}

QList<THelpViewer::IndexEntry> THelpViewer::indexEntries() {
    // The lazy match stops at the first closing tag, and the option lets a title run over several
    // lines.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // The \1 makes the closing tag match the opening level. In "<h2 id="save">Saving</h2>" capture
    // 2 is "save" and capture 3 is "Saving". Headings without a double-quoted id give no entry.
    static const QRegularExpression heading(
        QStringLiteral("<h([1-6])[^>]*\\bid=\"([^\"]+)\"[^>]*>(.*?)</h\\1>"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<IndexEntry> entries;
    const QDir directory(helpDirectory());
    for (const QString& name :
         directory.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(directory.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        if (const QRegularExpressionMatch match = title.match(html); match.hasMatch())
            entries.append({plainHeading(match.captured(1)), name});
        for (auto it = heading.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // The file name and the id form the target, such as "files.html#save", which showPage
            // takes as it is.
            entries.append({plainHeading(match.captured(3)), name + u'#' + match.captured(2)});
        }
    }
    // Compares by the user's locale, so that accented letters sort where a reader expects them.
    std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return QString::localeAwareCompare(a.text, b.text) < 0;
    });
    return entries;
}

void THelpViewer::showIndex() {
    show();
    raise();
    activateWindow();
    results_->clear();
    const QStringList words = queryWords(searchField_->text());
    for (const IndexEntry& entry : indexEntries()) {
        if (!holdsEveryWord(entry.text, words))
            continue;
        // Giving the list as parent adds the item and hands over its ownership; clear() deletes
        // it.
        auto* item = new QListWidgetItem(entry.text, results_);
        item->setData(Qt::UserRole, entry.page);
    }
    if (results_->count() == 0)
        new QListWidgetItem(tr("No index entry holds these words."), results_);
    results_->setVisible(true);
    // The list is shared with runSearch, which sets a lower limit, so the height is set each time.
    results_->setMaximumHeight(200);
    searchField_->setFocus();
}

// Lists the matching pages by title in the order of their file names. Unlike showIndex it does not
// raise the window.
void THelpViewer::runSearch() {
    results_->clear();
    const QDir directory(helpDirectory());
    const QStringList pages = search(searchField_->text());
    for (const QString& page : pages) {
        QTextDocument document;
        QFile file(directory.filePath(page));
        // The file name stands in when the page cannot be read or has no title.
        QString title = page;
        if (file.open(QIODevice::ReadOnly)) {
            document.setHtml(QString::fromUtf8(file.readAll()));
            const QString meta = document.metaInformation(QTextDocument::DocumentTitle);
            if (!meta.isEmpty())
                title = meta;
        }
        auto* item = new QListWidgetItem(title, results_);
        item->setData(Qt::UserRole, page);
    }
    if (pages.isEmpty())
        new QListWidgetItem(tr("No page holds these words."), results_);
    results_->setVisible(true);
    results_->setMaximumHeight(120);
}

} // namespace tarn
