// The help pages against the program: every help context that the program can open (F1 on
// any item of any menu, the help buttons of its dialogs, the help commands) leads to a page
// with that anchor, every link between the pages leads to a page and anchor that exist,
// every page can be reached from the contents, and the index leads to real places.

#include "app/help_viewer.h"
#include "app/menu_help.h"
#include "mdi/mdi_child.h"
#include "qt_test_main.h"
#include "resources/command_table.h"
#include "resources/menu_resources.h"
#include "resources/menus/menu_list.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>
#include <map>
#include <set>

namespace tarn {
namespace {

// The part before the first '#' names the file, so "edit.html#copy" and "edit.html" give the same
// path; callers can pass a link with or without its anchor.
QString helpFile(const QString& page) {
    return THelpViewer::helpDirectory() + u'/' + page.section(u'#', 0, 0);
}

// A file that can't be opened reads as an empty string, just like an empty one. placeFault
// therefore tests existence itself, linksOf finds no links in such a page, and the title check
// fails on it.
QString pageText(const QString& page) {
    QFile file(helpFile(page));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "" when the page (and its anchor, if any) exists, else what is wrong.
QString placeFault(const QString& page) {
    const QString file = page.section(u'#', 0, 0);
    const QString anchor = page.section(u'#', 1);
    // Existence comes first: a missing page would otherwise read as empty text and be reported as
    // a missing anchor.
    if (!QFile::exists(helpFile(file)))
        return QStringLiteral("no page ") + file;
    // A bare page name, or one ending in '#', needs no more than the file.
    if (anchor.isEmpty())
        return {};
    const QString text = pageText(file);
    // The closing quote is part of the searched text, so id="copyall" doesn't satisfy the anchor
    // "copy". The comparison is case-sensitive.
    if (!text.contains(QStringLiteral("id=\"%1\"").arg(anchor)) &&
        !text.contains(QStringLiteral("name=\"%1\"").arg(anchor)))
        return QStringLiteral("no anchor ") + anchor + QStringLiteral(" in ") + file;
    return {};
}

// Popups are descended into and contribute no id of their own; items of other types are skipped.
// The set makes a command that stands in several submenus count once.
void collectCommands(const std::vector<MenuItemResource>& items, std::set<int>& ids) {
    for (const MenuItemResource& item : items) {
        if (item.type == MenuItemResource::Type::popup)
            collectCommands(item.items, ids);
        else if (item.type == MenuItemResource::Type::command)
            ids.insert(item.id);
    }
}

// The window kind whose menu bar or pop-up menus show a menu resource: the frame's own
// (-1), a folder window (its menu and the topic list's pop-up menus), a topic window, a
// text window. TarnMenu's submenus show in both kinds of editor.
std::vector<int> kindsShowing(std::string_view menu) {
    if (menu == "FrameMenu")
        return {-1};
    if (menu == "OrgdirMenu" || menu == "TOPICPOPUP" || menu == "FOLDERPOPUP")
        return {folderWindowKind};
    if (menu == "OrgeditMenu")
        return {topicWindowKind};
    if (menu == "TextViewMenu")
        return {textWindowKind};
    // A menu name not listed above lands here too, so a new resource is checked against both
    // editor kinds until it gets a line of its own.
    return {topicWindowKind, textWindowKind};
}

// Help contexts named in the program's sources: constants whose name says they are a help
// context (searchTopicHelpContext, helpContext, ...), the constants of the namespace
// helpcontext, and numbers handed to showHelp or showHelpContext directly. Tests, build
// trees, benchmarks and fuzz targets are not the program.
std::map<int, QString> contextsInTheSources() {
    // A wrong or unset directory isn't reported here; the caller notices it because the contexts
    // it knows are absent from the result.
    const QString root = qEnvironmentVariable("TARN_TEST_SOURCE_DIR");
    static const QRegularExpression named(
        QStringLiteral("constexpr\\s+int\\s+(\\w*[hH]elp[cC]ontext\\w*)\\s*=\\s*(\\d+)"));
    // The block is read up to its first closing brace, so the namespace must stay a flat list of
    // constants for all of them to be seen.
    static const QRegularExpression space(
        QStringLiteral("namespace\\s+helpcontext\\s*\\{([^}]*)\\}"));
    static const QRegularExpression member(
        QStringLiteral("constexpr\\s+int\\s+(\\w+)\\s*=\\s*(\\d+)"));
    // The number must be the whole first argument: showHelp(258) is found, while showHelp(id) is
    // left to the patterns for constants.
    static const QRegularExpression call(QStringLiteral("showHelp\\w*\\(\\s*(\\d+)\\s*[,)]"));
    // Keyed by the number, so a context named in several places keeps the last place read, which
    // is the one a fault message shows.
    std::map<int, QString> found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        // Paths are compared relative to the root, so a checkout that itself lies under a folder
        // called "build" or "tests" isn't skipped. "build" has no slash, which lets it cover names
        // such as build-debug as well.
        if (relative.startsWith(QStringLiteral("build")) ||
            relative.startsWith(QStringLiteral("tests/")) ||
            relative.startsWith(QStringLiteral("bench/")) ||
            relative.startsWith(QStringLiteral("fuzz/")) || relative.startsWith(u'.'))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = named.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            found[match.captured(2).toInt()] = relative + u' ' + match.captured(1);
        }
        // Names in this namespace need not contain "helpContext", so the block is cut out first
        // and the looser pattern runs inside it alone; over the whole file it would take any
        // integer constant for a context.
        for (auto s = space.globalMatch(text); s.hasNext();) {
            const QString block = s.next().captured(1);
            for (auto m = member.globalMatch(block); m.hasNext();) {
                const auto match = m.next();
                found[match.captured(2).toInt()] =
                    relative + QStringLiteral(" helpcontext::") + match.captured(1);
            }
        }
        for (auto m = call.globalMatch(text); m.hasNext();)
            found[m.next().captured(1).toInt()] = relative + QStringLiteral(" showHelp");
    }
    return found;
}

// Plain file names of the top folder, without a path, which is the form that contentsPage() and
// the links are compared in.
QStringList helpPages() {
    return QDir(THelpViewer::helpDirectory())
        .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// The local links of a page, as page#anchor relative to the help folder.
QStringList linksOf(const QString& page) {
    // src is matched as well as href, so a missing picture counts as a broken link.
    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)=\"([^\"]*)\""));
    QStringList links;
    for (auto m = link.globalMatch(pageText(page)); m.hasNext();) {
        const QString target = m.next().captured(1);
        if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
            continue;
        // A link within the page gets the page's name in front: "#top" in edit.html becomes
        // "edit.html#top". Other targets stay as written.
        links << (target.startsWith(u'#') ? page + target : target);
    }
    return links;
}

} // namespace

// The first four slots gather their findings and fail once with the whole list; the last two stop
// at the first entry that breaks a rule. They share no state, so each can be run alone.
class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void everyHelpContextOfTheProgramLeadsToItsPage() {
        // Contexts from the sources and from the menus go into one map, so a context reached in
        // several ways is checked once.
        std::map<int, QString> contexts = contextsInTheSources();
        // The sources must be where the test looks, and their constants recognised.
        for (int known : {258, 296, 302, 390, 396, 418, 421, 5196, 5237})
            QVERIFY2(contexts.count(known), qPrintable(QString::number(known)));
        for (const MenuResource* menu : menuResources()) {
            std::set<int> ids;
            collectCommands(menu->popups, ids);
            // The window kind is part of the question because one command id can have a different
            // help context in each kind of window.
            for (int kind : kindsShowing(menu->name))
                for (int id : ids)
                    contexts[menuHelpContext(id, "", kind)] =
                        QString::fromUtf8(menu->name.data(), menu->name.size()) +
                        QStringLiteral(" item ") + QString::number(id);
        }
        // Recent files and the window list are asked for with an item text, which the loop over
        // the resources leaves empty.
        contexts[menuHelpContext(firstRecentFileId, "&1 notes.trn", -1)] = "a recent file";
        contexts[menuHelpContext(0, "&1 Untitled", -1)] = "the window list";
        QStringList faults;
        for (const auto& [context, where] : contexts) {
            const QString page = THelpViewer::pageOfContext(context);
            // The contents page as an answer counts as having no page, so a context can't be
            // mapped to it on purpose without failing here.
            if (page == THelpViewer::contentsPage())
                faults << QStringLiteral("%1 (%2): no page").arg(context).arg(where);
            else if (const QString fault = placeFault(page); !fault.isEmpty())
                faults << QStringLiteral("%1 (%2): %3").arg(context).arg(where, fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void everyLineOfTheContextMapLeadsToAnAnchor() {
        QFile map(THelpViewer::helpDirectory() + QStringLiteral("/contexts.txt"));
        QVERIFY(map.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList faults;
        QSet<int> seen;
        while (!map.atEnd()) {
            const QString line = QString::fromUtf8(map.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Trimming beforehand keeps a leading blank from making an empty first part. "258
            // menus.html#file" gives exactly two parts.
            const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
            bool number = false;
            const int context = parts.value(0).toInt(&number);
            if (!number || parts.size() != 2) {
                faults << QStringLiteral("not 'number page#anchor': ") + line;
                continue;
            }
            // A repeated number is a fault, yet its place is still checked below, so one run shows
            // both problems.
            if (seen.contains(context))
                faults << QStringLiteral("%1 is mapped twice").arg(context);
            seen.insert(context);
            // A target with neither an anchor nor the .html ending is reported as the bare line,
            // without looking for a file.
            if (!parts[1].contains(u'#') && !parts[1].endsWith(QStringLiteral(".html")))
                faults << line;
            else if (const QString fault = placeFault(parts[1]); !fault.isEmpty())
                faults << QStringLiteral("%1: %2").arg(context).arg(fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void everyLinkOfThePagesLeadsToAPlaceThatExists() {
        QStringList faults;
        for (const QString& page : helpPages())
            for (const QString& link : linksOf(page))
                if (const QString fault = placeFault(link); !fault.isEmpty())
                    faults << page + QStringLiteral(" links ") + link + QStringLiteral(": ") +
                                  fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    void everyPageCanBeReachedFromTheContents() {
        // The start page is marked at once, so links back to it don't queue it again. Marking each
        // page when it is queued makes the walk end even where pages link in circles.
        QSet<QString> reached{THelpViewer::contentsPage()};
        QStringList waiting{THelpViewer::contentsPage()};
        while (!waiting.isEmpty()) {
            const QString page = waiting.takeFirst();
            for (const QString& link : linksOf(page)) {
                const QString file = link.section(u'#', 0, 0);
                // Links to absent files are passed over here, as the test of the links reports
                // them. Pictures enter the set too, but the comparison below looks at HTML pages
                // alone.
                if (!reached.contains(file) && QFile::exists(helpFile(file))) {
                    reached.insert(file);
                    waiting << file;
                }
            }
        }
        QStringList unreached;
        for (const QString& page : helpPages())
            if (!reached.contains(page))
                unreached << page;
        QVERIFY2(unreached.isEmpty(), qPrintable(unreached.join(u' ')));
    }

    void everyPageHasATitleAndNoUnfinishedText() {
        for (const QString& page : helpPages()) {
            const QString text = pageText(page);
            // The search covers the raw file, markup included, and is case-sensitive.
            QVERIFY2(text.contains(QStringLiteral("<title>")), qPrintable(page));
            QVERIFY2(!text.contains(QStringLiteral("TODO")), qPrintable(page));
        }
    }

    void theIndexLeadsToHeadingsAndFiltersByWords() {
        const QList<THelpViewer::IndexEntry> entries = THelpViewer::indexEntries();
        // An empty or nearly empty index would pass the loops below without checking anything.
        QVERIFY(entries.size() > 50);
        bool tileHorizontal = false;
        for (const THelpViewer::IndexEntry& entry : entries) {
            QVERIFY2(!entry.text.isEmpty(), qPrintable(entry.page));
            QVERIFY2(placeFault(entry.page).isEmpty(), qPrintable(entry.page));
            // One entry must have both this text and the page that help context 5212 leads to,
            // which ties the index to the context map.
            tileHorizontal |= entry.text == QStringLiteral("Tile Horizontal") &&
                              entry.page == THelpViewer::pageOfContext(5212);
        }
        QVERIFY(tileHorizontal);
        // Neighbours are compared, and equal texts are allowed, since one term may lead to several
        // places.
        for (int i = 1; i < entries.size(); ++i)
            QVERIFY2(QString::localeAwareCompare(entries[i - 1].text, entries[i].text) <= 0,
                     qPrintable(entries[i].text));

        THelpViewer viewer;
        auto* field = viewer.findChild<QLineEdit*>();
        auto* list = viewer.findChild<QListWidget*>();
        QVERIFY(field && list);
        // The filter text is set before the index is shown, so showing it must not bring back the
        // full list.
        field->setText(QStringLiteral("jump"));
        viewer.showIndex();
        QVERIFY(list->isVisible());
        QVERIFY(list->count() > 3);
        for (int i = 0; i < list->count(); ++i)
            QVERIFY(list->item(i)->text().contains(QStringLiteral("jump"), Qt::CaseInsensitive));
        // The signal is sent directly, without a mouse. Each row carries its page in Qt::UserRole,
        // and the viewer must end up on exactly that page.
        emit list->itemActivated(list->item(0));
        QCOMPARE(viewer.currentPage(), list->item(0)->data(Qt::UserRole).toString());
        QVERIFY(!viewer.browser()->toPlainText().isEmpty());
    }
};

} // namespace tarn

// Written with its namespace because the macro stands outside tarn. The moc include after it is
// needed for a Q_OBJECT class defined in a .cpp.
TARN_QTEST_MAIN(tarn::HelpPagesTest)
#include "help_pages_test.moc"
