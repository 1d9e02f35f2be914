// The real tarnfolders program: one instance, a second start handing over to it, the
// orderly end on SIGTERM, and a start after an instance that was killed outright.
#include "folder_builder.h"
#include "qt_test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#ifndef TARNFOLDERS_EXE
#error "TARNFOLDERS_EXE names the program under test"
#endif

namespace {

// Private directories for one scenario, shared by the processes started in it.
struct Scenario {
    QString runtime = QString::fromStdString(tarn::test::makeScratchDirectory("runtime"));
    QString settings = QString::fromStdString(tarn::test::makeScratchDirectory("settings"));
    QString temporary = QString::fromStdString(tarn::test::makeScratchDirectory("tmp"));
    QString work = QString::fromStdString(tarn::test::makeScratchDirectory("work"));

    QString socketPath() const { return runtime + "/TarnFolders"; }

    std::unique_ptr<QProcess> start(const QStringList& arguments = {}) const {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("TARNFOLDERS_SETTINGS_DIR", settings);
        environment.insert("TMPDIR", temporary);
        environment.insert("QT_LOGGING_RULES", "tarn.instance.info=true");
        process->setProcessEnvironment(environment);
        process->setWorkingDirectory(work);
        process->start(TARNFOLDERS_EXE, arguments);
        return process;
    }

    // True once a program answers at the socket (the conversation is closed again).
    bool answers() const {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(200))
            return false;
        socket.write("NoDdeAction\n");
        const bool acknowledged = socket.waitForReadyRead(2000) && socket.readLine() == "ACK\n";
        socket.disconnectFromServer();
        return acknowledged;
    }

    // Waits until the program answers; on failure tells why.
    bool waitUntilAnswered(QProcess& process) const {
        QDeadlineTimer deadline(15000);
        while (!deadline.hasExpired()) {
            if (answers())
                return true;
            if (process.state() == QProcess::NotRunning)
                break;
            QTest::qWait(50);
        }
        qWarning("no answer; state %d, exit code %d, output: %s", int(process.state()),
                 process.exitCode(), process.readAllStandardError().constData());
        return false;
    }
};

// True when another process holds the file open with its exclusive lock, as a folder
// window holds its folder file.
bool lockedElsewhere(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool held = ::fcntl(fd, F_OFD_SETLK, &lock) != 0;
    ::close(fd);
    return held;
}

QString writeFolder(const QString& path) {
    tarn::test::FolderFileDescription description;
    description.addTopic("First", "text\r\n");
    tarn::test::writeFile(path.toStdString(), tarn::test::buildFolderFile(description));
    return path;
}

void terminate(QProcess& process) {
    ::kill(pid_t(process.processId()), SIGTERM);
}

} // namespace

class AppProcessTest : public QObject {
    Q_OBJECT
private slots:
    void secondStartHandsOverAndExits() {
        Scenario scenario;
        auto first = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*first));
        QTest::qWait(100); // the first conversation is over before the next begins

        QElapsedTimer clock;
        clock.start();
        auto second = scenario.start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 1);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

        QCOMPARE(first->state(), QProcess::Running);
        QByteArray log;
        QTRY_VERIFY2(
            (log += first->readAllStandardError()).contains("received command: RestoreMin -> ACK"),
            log.constData());
        QVERIFY(QFileInfo(scenario.settings + "/tarnfolders.ini").exists());

        terminate(*first);
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(scenario.socketPath()));
    }

    void secondStartSendsItsCommandLine() {
        // A stand-in for the running instance records what the second start says.
        Scenario scenario;
        QLocalServer server;
        QVERIFY(server.listen(scenario.socketPath()));
        QStringList received;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
                while (socket->canReadLine()) {
                    received << QString::fromUtf8(socket->readLine().trimmed());
                    socket->write("ACK\n");
                }
            });
        });
        auto second = scenario.start({"notes.trn"});
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 10000);
        QCOMPARE(second->exitCode(), 1);
        QCOMPARE(received,
                 (QStringList{"RestoreMin", "OpenFile(\"" + scenario.work + "/notes.trn\")"}));
    }

    void openFileOverTheSocketOpensTheFolder() {
        Scenario scenario;
        const QString folder = writeFolder(scenario.work + "/socket folder.trn");
        const QString other = writeFolder(scenario.work + "/OTHER.TRN");
        auto program = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*program));
        QVERIFY(!lockedElsewhere(folder));

        QLocalSocket socket;
        socket.connectToServer(scenario.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        socket.write("OpenFile(\"" + folder.toUtf8() + "\")\n");
        QVERIFY(socket.waitForReadyRead(5000));
        QCOMPARE(socket.readLine(), QByteArray("ACK\n"));
        socket.disconnectFromServer();
        // The folder window holds its file while it is open.
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(folder), 5000);

        // A second start with another folder hands it over and ends.
        auto second = scenario.start({"OTHER.TRN"});
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(other), 5000);

        terminate(*program);
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(!lockedElsewhere(folder));
        QVERIFY(!lockedElsewhere(other));
        // The running program registered itself for folder files.
        QVERIFY(QFileInfo::exists(scenario.settings + "/registration.ini"));
    }

    void killedInstanceDoesNotBlockTheNextStart() {
        Scenario scenario;
        auto killed = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*killed));
        killed->kill();
        QVERIFY(killed->waitForFinished(5000));
        QVERIFY(QFileInfo::exists(scenario.socketPath()));
        QVERIFY(!scenario.answers());

        auto next = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*next));
        QCOMPARE(next->state(), QProcess::Running);
        terminate(*next);
        QVERIFY(next->waitForFinished(10000));
        QCOMPARE(next->exitStatus(), QProcess::NormalExit);
        QCOMPARE(next->exitCode(), 0);
    }
};

TARN_QTEST_MAIN(AppProcessTest)
#include "app_process_test.moc"
