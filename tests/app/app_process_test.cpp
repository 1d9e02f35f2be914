// The real tarnfolders program: one instance, a second start handing over to it, the
// orderly end on SIGTERM, and a start after an instance that was killed outright.
#include "folder_builder.h"
#include "qt_test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <algorithm>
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

// The program state file's layout, read and written here on its own: a version word,
// the 950-byte settings block, 106-byte window records (only with the restore flag at
// 238) and 381-byte recent-file entries, each block followed by the XOR of its bytes
// taken as signed 8-bit values.
quint16 xorSum(const QByteArray& block) {
    quint16 sum = 0;
    for (char c : block)
        sum ^= quint16(qint16(static_cast<signed char>(c)));
    return sum;
}

quint16 wordAt(const QByteArray& bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

void setWord(QByteArray& bytes, qsizetype at, quint16 value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

QByteArray withSum(const QByteArray& block) {
    QByteArray out = block;
    out.append(2, '\0');
    setWord(out, block.size(), xorSum(block));
    return out;
}

// A state file with Restore desktop on startup on and nothing else remembered.
QByteArray stateFileWithRestoreOn() {
    QByteArray block(950, '\0');
    setWord(block, 2, 1);   // auto indent
    setWord(block, 4, 8);   // tab size
    setWord(block, 238, 1); // restore desktop on startup
    setWord(block, 920, 1); // not maximized
    QByteArray file(2, '\0');
    setWord(file, 0, 5050);
    return file + withSum(block);
}

struct StateWindow {
    QString path;
    bool folder = false;
};

// Reads the file strictly: every block whole with its checksum, nothing left over.
bool readStateFile(const QString& path, std::vector<StateWindow>& windows, QStringList& recent) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qsizetype at = 2;
    const auto block = [&](qsizetype size, QByteArray& out) {
        if (at + size + 2 > bytes.size())
            return false;
        out = bytes.mid(at, size);
        const bool ok = wordAt(bytes, at + size) == xorSum(out);
        at += size + 2;
        return ok;
    };
    QByteArray settings;
    if (bytes.size() < 2 || wordAt(bytes, 0) != 5050 || !block(950, settings))
        return false;
    const int windowCount = wordAt(settings, 238) != 0 ? wordAt(settings, 930) : 0;
    for (int i = 0; i < windowCount; ++i) {
        QByteArray record;
        if (!block(106, record))
            return false;
        windows.push_back(
            {QString::fromUtf8(record.left(80).constData()), wordAt(record, 92) == 1});
    }
    for (int i = 0; i < wordAt(settings, 932); ++i) {
        QByteArray entry;
        if (!block(381, entry))
            return false;
        recent << QString::fromUtf8(entry.left(80).constData());
    }
    return at == bytes.size();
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
        QCOMPARE(second->exitCode(), 0);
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

    // The second start's exit status says whether the running copy took its command line:
    // 0 when every command was acknowledged, else 1 with a message on standard error.
    void secondStartSendsItsCommandLine_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("both taken") << QStringList{"ACK", "ACK"} << 0 << QString();
        QTest::newRow("busy") << QStringList{"ACK", "BUSY"} << 1 << "is busy and did not take";
        QTest::newRow("refused") << QStringList{"NACK", "ACK"} << 1 << "did not take";
        QTest::newRow("no answer") << QStringList{"ACK"} << 1 << "did not answer";
    }
    void secondStartSendsItsCommandLine() {
        QFETCH(QStringList, answers);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A stand-in for the running instance records what the second start says and
        // gives the row's answers; past them it says nothing more.
        Scenario scenario;
        QLocalServer server;
        QVERIFY(server.listen(scenario.socketPath()));
        QStringList received;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [&, socket] {
                while (socket->canReadLine()) {
                    received << QString::fromUtf8(socket->readLine().trimmed());
                    if (received.size() <= answers.size())
                        socket->write(answers[received.size() - 1].toUtf8() + "\n");
                    else
                        socket->disconnectFromServer();
                }
            });
        });
        auto second = scenario.start({"notes.trn"});
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 15000);
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), exitCode);
        const QString errors = QString::fromUtf8(second->readAllStandardError());
        if (message.isEmpty())
            QVERIFY2(!errors.contains("tarnfolders:"), qPrintable(errors));
        else
            QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(received.mid(0, 2),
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
        QCOMPARE(second->exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(other), 5000);

        terminate(*program);
        QVERIFY(program->waitForFinished(10000));
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(!lockedElsewhere(folder));
        QVERIFY(!lockedElsewhere(other));
        // The running program registered itself for folder files.
        QVERIFY(QFileInfo::exists(scenario.settings + "/registration.ini"));
    }

    void theNextStartRestoresTheDesktop() {
        Scenario scenario;
        const QString folder = writeFolder(scenario.work + "/desk.trn");
        const QString text = scenario.work + "/desk.txt";
        tarn::test::writeFile(text.toStdString(), "some text\n");
        const QString state = scenario.settings + "/tarnfolders.prf";
        tarn::test::writeFile(state.toStdString(), stateFileWithRestoreOn().toStdString());

        auto first = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*first));
        QLocalSocket socket;
        socket.connectToServer(scenario.socketPath());
        QVERIFY(socket.waitForConnected(2000));
        for (const QString& file : {folder, text}) {
            socket.write("OpenFile(\"" + file.toUtf8() + "\")\n");
            QVERIFY(socket.waitForReadyRead(5000));
            QCOMPARE(socket.readLine(), QByteArray("ACK\n"));
        }
        socket.disconnectFromServer();
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(folder), 5000);
        terminate(*first);
        QVERIFY(first->waitForFinished(10000));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(!lockedElsewhere(folder));

        std::vector<StateWindow> windows;
        QStringList recent;
        QVERIFY(readStateFile(state, windows, recent));
        const auto recorded = [&](const QString& path, bool isFolder) {
            return std::any_of(windows.begin(), windows.end(), [&](const StateWindow& w) {
                return w.path == path && w.folder == isFolder;
            });
        };
        QVERIFY(recorded(folder, true));
        QVERIFY(recorded(text, false));
        QVERIFY(recent.contains(folder));
        QVERIFY(recent.contains(text));
        QVERIFY(QFileInfo::exists(scenario.work + "/desk.tdk"));

        // The next start with the same settings opens the folder again by itself.
        auto second = scenario.start();
        QVERIFY(scenario.waitUntilAnswered(*second));
        QTRY_VERIFY_WITH_TIMEOUT(lockedElsewhere(folder), 5000);
        terminate(*second);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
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
