// What comes from outside while the user leaves a real message box open: a socket
// command whose box outlasts the conversation's idle limit, and a request to quit. The
// boxes are the program's own dialogs, run modally in their own event loop, and are
// answered by a timer only after being held open for a while, as a user would.
#include "app/instance_server.h"
#include "app/orderly_quit.h"
#include "app/organizer_frame.h"
#include "core/messages.h"
#include "editors/editor_control.h"
#include "editors/text_view_window.h"
#include "folderwin/folder_window.h"
#include "frame_test_fixture.h"
#include "qt_test_main.h"
#include "qtservices/qt_dialog_service.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace tarn;

namespace {

// Answers each modal dialog once it has been open for holdMs: with No where it has a No
// button, else with OK. Records the text of every dialog it answered; whenOpened runs
// once for each dialog, as soon as it is seen.
class HeldDialogAnswerer {
public:
    explicit HeldDialogAnswerer(int holdMs) : holdMs(holdMs) {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }

    QStringList answered;
    std::function<void()> whenOpened;
    int openNow() const { return current ? 1 : 0; }

private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != current) {
            current = modal;
            shown.start();
            if (current && whenOpened)
                whenOpened();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(current.data());
        if (!dialog || shown.elapsed() < holdMs)
            return;
        QString text = dialog->windowTitle();
        for (QPlainTextEdit* body : dialog->findChildren<QPlainTextEdit*>())
            text += u'|' + body->toPlainText();
        answered << text;
        current = nullptr;
        if (auto* no = qobject_cast<QAbstractButton*>(findControl(dialog, answerNo)))
            no->click();
        else
            dialog->done(1);
    }

    int holdMs;
    QTimer timer;
    QPointer<QWidget> current;
    QElapsedTimer shown;
};

// A line from the socket, waiting up to timeoutMs.
QByteArray replyOf(QLocalSocket& socket, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired() &&
           socket.state() == QLocalSocket::ConnectedState)
        QTest::qWait(10);
    return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
}

constexpr int idleLimitMs = 200;
constexpr int holdMs = 3 * idleLimitMs;

} // namespace

class HeldDialogTest : public QObject, test::FrameTestFixture {
    Q_OBJECT

    QtDialogService realDialogs;

private slots:
    void initTestCase() { passFirstRunOfVersion(); }
    void init() {
        prepare("held");
        started();
    }
    void cleanup() { finish(); }

    // The box of a socket command stays open past the idle limit: the connection lives
    // on under the command, the reply reaches a client that waited once the box is
    // closed, a client that gave up meanwhile is let go, and the next one is served.
    void socketCommandWhoseBoxOutlastsTheIdleLimit_data() {
        QTest::addColumn<bool>("missingFolder");
        QTest::addColumn<bool>("clientGivesUp");
        QTest::newRow("missing folder, client waits") << true << false;
        QTest::newRow("missing folder, client gives up") << true << true;
        QTest::newRow("unknown topic, client waits") << false << false;
        QTest::newRow("unknown topic, client gives up") << false << true;
    }
    void socketCommandWhoseBoxOutlastsTheIdleLimit() {
        QFETCH(bool, missingFolder);
        QFETCH(bool, clientGivesUp);
        const std::string folder = test::writeFolder(work, "known.trn", {"First"});
        if (!missingFolder) {
            QVERIFY(frame->openDocument(folder, {}, 0, false));
            QVERIFY(loadedNewestFolderWindow());
        }
        InstanceServer server;
        QCOMPARE(server.claim(work + "/TarnFolders"), InstanceServer::ClaimResult::claimed);
        server.setIdleLimit(idleLimitMs);
        frame->attachInstanceServer(&server);
        ScopedDialogService real(&realDialogs);
        HeldDialogAnswerer answerer(holdMs);

        QLocalSocket client;
        client.connectToServer(QString::fromStdString(server.path()));
        QVERIFY(client.waitForConnected(1000));
        if (clientGivesUp)
            answerer.whenOpened = [&client] { client.abort(); };
        const std::string target = missingFolder ? work + "/missing.trn::First" : folder + "::None";
        client.write(QByteArray("OpnTopic(\"") + target.c_str() + "\")\n");
        client.flush();
        const QByteArray reply = replyOf(client);
        QTRY_COMPARE(answerer.answered.size(), 1);
        if (clientGivesUp)
            QCOMPARE(reply, QByteArray());
        else
            QCOMPARE(reply, QByteArray("ACK"));

        // The server goes on: the next conversation is answered.
        QLocalSocket next;
        next.connectToServer(QString::fromStdString(server.path()));
        QVERIFY(next.waitForConnected(1000));
        next.write("NoDdeAction\n");
        next.flush();
        QCOMPARE(replyOf(next), QByteArray("ACK"));
        frame->attachInstanceServer(nullptr);
    }

    // A request to quit while a box is open waits for it: the code that asked the
    // question gets its answer with the frame still there, and only then does the
    // orderly close run, with its own questions, and end once.
    void quitRequestWaitsForTheOpenDialog() {
        frame->dispatchCommand(framecmd::newTextFile);
        QTRY_COMPARE(frame->textWindowCount(), 1);
        static_cast<TTextViewWindow*>(frame->currentChild())
            ->editor()
            ->insertPlainText(u"unsaved"_qs);
        OrderlyQuit quit(frame.get());
        QSignalSpy closed(frame.get(), &TOrganizerFrame::closed);
        ScopedDialogService real(&realDialogs);
        HeldDialogAnswerer answerer(holdMs);
        answerer.whenOpened = [&] { quit.requestQuit(); };

        QPointer<TOrganizerFrame> alive(frame.get());
        bool closedUnderTheBox = true;
        QTimer::singleShot(0, [&] {
            errorBox("%s", "held open");
            closedUnderTheBox = !alive || alive->orderlyCloseCompleted();
        });
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
        QVERIFY(!closedUnderTheBox);
        QCOMPARE(answerer.answered.size(), 2);
        QVERIFY2(answerer.answered[0].contains(u"held open"_qs), qPrintable(answerer.answered[0]));
        QVERIFY2(answerer.answered[1].contains(u"has changed"_qs),
                 qPrintable(answerer.answered[1]));
        QVERIFY(frame->orderlyCloseCompleted());
    }
};

TARN_QTEST_MAIN(HeldDialogTest)
#include "held_dialog_test.moc"
