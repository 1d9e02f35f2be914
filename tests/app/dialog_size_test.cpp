// Every dialog the program shows, run through the real dialog service offscreen: its
// caption fits its width, and no prompt or message is cut.
#include "app/more_windows_dialog.h"
#include "app/qt_services.h"
#include "core/options_form.h"
#include "editors/find_replace_dialog.h"
#include "editors/input_dialog.h"
#include "editors/logic/search_dialog_fields.h"
#include "folder/folder_options_form.h"
#include "folderwin/select_topic_dialog.h"
#include "folderwin/transfer_dialogs.h"
#include "qt_test_main.h"
#include "qtservices/dialog_sizing.h"
#include "qtservices/qt_dialog_service.h"
#include "tarnmenu/tarn_menu.h"
#include "tarnmenu/text_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QTimer>

using namespace tarn;

namespace {

using Fields = std::map<int, std::string>;

// The message boxes' body, edit 101.
constexpr int messageBody = 101;

// What the dialog showed: its width and caption's need, and the controls whose text
// is cut (narrower or lower than their text needs).
struct Shown {
    // Stays 0 when no visible modal dialog was seen, which the test reads as "did not show".
    int width = 0;
    int captionNeeds = 0;
    // One entry for each cut control: its class name, a blank and its "text" property, which is
    // empty for controls without one.
    QStringList cut;
};

// run() blocks in the dialog's own event loop, so the measuring is done from a timer that fires
// inside that loop. The lambda writes to the local result by reference, which holds because the
// timer dies with this function.
Shown showAndMeasure(const DialogRequest& request) {
    Shown shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Null until a modal dialog is up, and also for a modal widget that is no QDialog; the
        // poll then tries again 5 ms later.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before measuring, so no second tick can measure or reject a dialog that is
        // already closing.
        poll.stop();
        shown.width = dialog->width();
        shown.captionNeeds = captionWidth(dialog->windowTitle(), dialog);
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!control->isVisible())
                continue;
            // A default QSize is invalid, so controls other than buttons and labels with text get
            // just the test for lying outside their parent. A wrapping label needs a height at its
            // present width and no width of its own, hence the 0.
            QSize needs;
            if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty())
                needs = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                          : label->minimumSizeHint();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                needs = button->minimumSizeHint();
            // geometry() is in the parent's coordinates, as is the parent's rect(). A control at x
            // 190 and 20 wide in a parent 200 wide ends beyond it and is reported, whatever its
            // text needs.
            const bool outside = !control->parentWidget()->rect().contains(control->geometry());
            if (outside || (needs.isValid() && (control->width() < needs.width() ||
                                                control->height() < needs.height())))
                shown.cut << control->metaObject()->className() + QStringLiteral(" ") +
                                 control->property("text").toString();
        }
        // Ends the modal loop, so that run() below returns.
        dialog->reject();
    });
    // Has to start before run(), which does not return until the dialog closes.
    poll.start();
    QtDialogService service;
    service.run(request);
    return shown;
}

} // namespace

// Qt Test runs captionsAndTextsFit() once for each row of its _data() function. A row holds the
// three parts of a DialogRequest, so another dialog is covered by adding a row.
class DialogSizeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        installQtDialogService();
        registerTextDialogFactory();
    }

    void captionsAndTextsFit_data() {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Fields>("fields");
        const auto prompt = [](const char* text) { return Fields{{inputPromptControl, text}}; };
        QTest::newRow("add topic")
            << inputDialogResource << "Add A Topic" << prompt("Enter Topic Name");
        QTest::newRow("rename topic")
            << inputDialogResource << "Rename A Topic" << prompt("Enter New Topic Name");
        QTest::newRow("print title") << inputDialogResource << "Print Selected Topics"
                                     << prompt("Enter Title for the printout");
        QTest::newRow("insert jump")
            << inputDialogResource << "Insert Jump" << prompt("Enter Topic Name");
        QTest::newRow("select topic")
            << searchTopicResource << "Select Topic Beginning with..." << Fields{};
        QTest::newRow("find") << findDialogResource << "Search" << Fields{};
        QTest::newRow("replace") << replaceDialogResource << "Replace" << Fields{};
        QTest::newRow("folder find")
            << folderFindDialogResource << "Select Topics Containing Text" << Fields{};
        QTest::newRow("folder replace") << folderReplaceDialogResource << "Replace" << Fields{};
        QTest::newRow("import options") << importOptionsResource << "" << Fields{};
        QTest::newRow("export options") << exportOptionsResource << "" << Fields{};
        QTest::newRow("drop") << dropAskResource << "" << Fields{};
        QTest::newRow("tarnmenu text")
            << textDialogResource << "TarnMenu: Enter the Text" << Fields{};
        QTest::newRow("more windows")
            << moreWindowsResource << "" << Fields{{moreWindowsList, "one\ntwo"}};
        QTest::newRow("general options") << genoptions::resource << genoptions::title << Fields{};
        QTest::newRow("folder options") << tarnoptions::resource << tarnoptions::title << Fields{};
        QTest::newRow("error") << "ERRORMSG"
                               << "TarnFolders Error"
                               << Fields{{messageBody, "Topic 'x' already exists!"}};
        // A short body under a long caption: here the caption, not the text, sets the width the
        // box must have.
        QTest::newRow("long caption")
            << "YESNOMSG"
            << "Export Selected Topics to a Text File" << Fields{{messageBody, "Overwrite?"}};
        QTest::newRow("word count") << "INFOMSG"
                                    << "TarnFolders"
                                    << Fields{{messageBody, "Total number of words = 1234567\r\n"
                                                            "Total size in characters = 7654321"}};
    }
    void captionsAndTextsFit() {
        QFETCH(QString, resource);
        QFETCH(QString, title);
        QFETCH(Fields, fields);
        DialogRequest request;
        request.resource = resource.toStdString();
        request.title = title.toStdString();
        request.fields = fields;
        const Shown shown = showAndMeasure(request);
        // Checked first because an unseen dialog would pass the rest: width 0 is not less than a
        // need of 0, and the cut list is empty.
        QVERIFY2(shown.width > 0, "the dialog did not show");
        QVERIFY2(shown.width >= shown.captionNeeds,
                 qPrintable(QStringLiteral("%1 < %2").arg(shown.width).arg(shown.captionNeeds)));
        QVERIFY2(shown.cut.isEmpty(), qPrintable(shown.cut.join(", ")));
    }
};

TARN_QTEST_MAIN(DialogSizeTest)
#include "dialog_size_test.moc"
