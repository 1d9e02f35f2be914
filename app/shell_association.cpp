/*
 * Registers the program as the handler of folder files in two separate places: the entries of a
 * registration store, and a desktop entry, MIME type and icon in the user's data directory. Both
 * routes first compare what exists with what is wanted and write nothing when it agrees. Both read
 * the same settings flag, which takes the ".trn" association out of the work. A failed write does
 * not stop the writes after it.
 */
#include "app/shell_association.h"

#include "core/settings.h"
#include "platform/registration_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <strings.h>

namespace tarn {
namespace {

constexpr const char* openCommandKey = "TarnFolders\\shell\\open\\command";
constexpr const char* ifExecKey = "TarnFolders\\shell\\open\\ddeexec\\ifexec";
constexpr const char* ifExecValue = "NoDdeAction(2)";

bool beginsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           ::strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

QString userDataDirectory() {
    // A relative XDG_DATA_HOME is treated like an unset one, so the result does not depend on the
    // current directory.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return QString::fromLocal8Bit(data);
    return QDir::homePath() + QStringLiteral("/.local/share");
}

// Writes bytes to path unless it holds them already; true when it holds them.
bool writeIfDifferent(const QString& path, const QByteArray& bytes, bool* changed) {
    // *changed is set only after a complete write and is not reset here, so callers start it at
    // false. A file that can't be read counts as different and is written anew.
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    *changed = true;
    return true;
}

// Runs one of the desktop's database tools on a directory, when it is installed.
void runTool(const char* tool, const QString& directory) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    // The tool is started detached: nothing waits for it, and its outcome does not reach the
    // caller's result.
    if (!program.isEmpty())
        QProcess::startDetached(program, {directory});
}

} // namespace

bool updateRegistration(TRegistrationStore& store, const std::string& programPath, bool* changed) {
    if (changed)
        *changed = false;
    const bool grabExtension = !readFlag(keyDontGrabTRNExtension);
    const std::optional<std::string> command = store.queryValue(openCommandKey);
    // The stored command carries " %1" after the path, so only its beginning is compared, without
    // regard to case.
    bool wrong = !command || !beginsWithNoCase(*command, programPath);
    if (!wrong) {
        const std::optional<std::string> ifExec = store.queryValue(ifExecKey);
        wrong = !ifExec || ::strcasecmp(ifExec->c_str(), ifExecValue) != 0;
    }
    bool taken = false;
    if (grabExtension) {
        const std::optional<std::string> extension = store.queryValue(".trn");
        // A missing ".trn" entry counts as taken, so a first run registers it. A value that merely
        // begins with the class name counts as this program's.
        taken = !extension || !beginsWithNoCase(*extension, documentClassName);
    }
    // Past this point one stale entry causes the whole set to be rewritten, which keeps the
    // entries consistent with each other.
    if (!wrong && !taken)
        return true;
    char icon[512];
    std::snprintf(icon, sizeof icon, "%s,-%d", programPath.c_str(), 2);
    const std::pair<std::string, std::string> entries[] = {
        {documentClassName, "TarnFolder Document"},
        {"TarnFolders\\DefaultIcon", icon},
        {openCommandKey, programPath + " %1"},
        {"TarnFolders\\shell\\open\\ddeexec", "openFile(\"%1\")"},
        {"TarnFolders\\shell\\open\\ddeexec\\application", documentClassName},
        {"TarnFolders\\shell\\open\\ddeexec\\topic", "system"},
        {ifExecKey, ifExecValue},
    };
    bool ok = !grabExtension || store.setValue(".trn", documentClassName);
    // setValue stands before "&& ok" so that it still runs after an earlier failure; the other way
    // round, the first failure would skip all remaining entries.
    for (const auto& [key, value] : entries)
        ok = store.setValue(key, value) && ok;
    // Reports that writing was attempted, even if some entries failed; the return value tells
    // about those.
    if (changed)
        *changed = true;
    return ok;
}

std::string desktopExecLine(const std::string& programPath) {
    const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    if (programPath.find_first_of(reserved) == std::string::npos)
        return programPath + " %f";
    // Two passes, in this order: first the quoting of the Exec value, then the doubling of
    // backslashes for the file. The path /opt/a$b becomes "/opt/a\$b" and then "/opt/a\\$b", while
    // a space only needs the quotes. One backslash in the path ends up as four.
    std::string quoted = "\"";
    for (char c : programPath) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // A backslash is itself escaped once more by the key file format.
    std::string escaped;
    for (char c : quoted + "\"") {
        escaped += c;
        if (c == '\\')
            escaped += '\\';
    }
    return escaped + " %f";
}

namespace {

bool registeredForEveryUser(const std::string& dataDirectory) {
    // The shipped files are <prefix>/share/tarnfolders/; the desktop's MIME database of that
    // prefix knows the type only when its tools ran over the installed files.
    const QString share = QString::fromStdString(dataDirectory) + QStringLiteral("../");
    return QFile::exists(share + QStringLiteral("applications/tarnfolders.desktop")) &&
           QFile::exists(share + QStringLiteral("mime/application/x-tarnfolders-folder.xml"));
}

} // namespace

bool installDesktopEntry(const std::string& programPath, const std::string& dataDirectory) {
    // A copy in the user's home would outlive the system's one when the package is removed.
    if (registeredForEveryUser(dataDirectory))
        return true;
    // DontGrabTRNExtension leaves the ".trn" association alone: the entry then names no
    // file type, and the type of *.trn files is not defined here.
    const bool grabExtension = !readFlag(keyDontGrabTRNExtension);
    const QString shipped = QString::fromStdString(dataDirectory) + QStringLiteral("desktop/");
    QFile entryFile(shipped + QStringLiteral("tarnfolders.desktop"));
    QFile mimeFile(shipped + QStringLiteral("tarnfolders-folder.xml"));
    // Both shipped files must open, even when the flag keeps the MIME type from being written.
    if (!entryFile.open(QIODevice::ReadOnly) || !mimeFile.open(QIODevice::ReadOnly))
        return false;
    QByteArray entry;
    for (const QByteArray& line : entryFile.readAll().split('\n')) {
        // Blank lines are dropped, among them the empty piece split() yields after a final
        // newline; each kept line gets its own newline back below.
        if (line.isEmpty() || (!grabExtension && line.startsWith("MimeType=")))
            continue;
        entry += line.startsWith("Exec=")
                     ? "Exec=" + QByteArray::fromStdString(desktopExecLine(programPath))
                     : line;
        entry += '\n';
    }
    const QString data = userDataDirectory();
    bool mimeChanged = false, entryChanged = false, iconChanged = false;
    // With the association left alone this step counts as a success and mimeChanged stays false,
    // so the MIME tool is not run either.
    bool ok = !grabExtension ||
              writeIfDifferent(data + QStringLiteral("/mime/packages/tarnfolders-folder.xml"),
                               mimeFile.readAll(), &mimeChanged);
    ok = writeIfDifferent(data + QStringLiteral("/applications/tarnfolders.desktop"), entry,
                          &entryChanged) &&
         ok;
    QFile icon(shipped + QStringLiteral("tarnfolders.svg"));
    // The icon is optional: neither a missing source nor a failed write changes the result.
    if (icon.open(QIODevice::ReadOnly))
        writeIfDifferent(data + QStringLiteral("/icons/hicolor/scalable/apps/tarnfolders.svg"),
                         icon.readAll(), &iconChanged);
    // The tools run after the files are written because they build their databases from these
    // directories.
    if (mimeChanged)
        runTool("update-mime-database", data + QStringLiteral("/mime"));
    if (entryChanged)
        runTool("update-desktop-database", data + QStringLiteral("/applications"));
    return ok;
}

bool extensionHasClass(const std::string& extension) {
    const std::optional<std::string> value = TRegistrationStore().queryValue(extension);
    // An entry that exists but is empty counts as having no class.
    return value && !value->empty();
}

} // namespace tarn
