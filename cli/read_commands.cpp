// tarn ls, cat, info and check: reading a folder through the program's reader.

#include "cli/cli_support.h"

#include "core/ansi_text.h"
#include "core/messages.h"

#include <cstdio>
#include <string>

namespace tarn::cli {
namespace {

// The count must match exactly; options are not in it, since main stores them in members of their
// own. Callers return at once on false, which is what makes their later operands[0] and
// operands[1] valid.
bool expectOperands(const Arguments& args, std::size_t count, const char* usage) {
    if (args.operands.size() == count)
        return true;
    complain(std::string("usage: ") + usage);
    return false;
}

// The value goes through c_str(), so a zero byte in it would end the printed text there.
void printField(const char* key, const std::string& value) {
    std::printf("%s: %s\n", key, value.c_str());
}

// The header's numeric fields of narrower types convert to long and land here, so flags are
// printed as numbers.
void printField(const char* key, long value) {
    std::printf("%s: %ld\n", key, value);
}

// One line in the order x, y, width, height: the last two numbers are sizes, not the right and
// bottom edges.
void printRect(const char* key, const TWindowRect& rect) {
    std::printf("%s: %d %d %d %d\n", key, rect.x, rect.y, rect.width, rect.height);
}

} // namespace

int runList(const Arguments& args) {
    if (!expectOperands(args, 1, "tarn ls FOLDER"))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    // One name a line: control characters a name may hold (from a file made elsewhere)
    // are shown escaped, so they cannot split a line or reach the terminal.
    OutputText out(true);
    // The choice between stored bytes and shown form is made here for each name, which is why out
    // is built with true whatever --raw says.
    for (const VTopic* key : folder->topics().list())
        out << (args.raw ? key->name() : topicNameForMessage(key->name())) << '\n';
    return exitSuccess;
}

// Checks go from cheap to costly: the operand count, the topic name, the folder, the topic, and
// only then the text, which is copied chunk by chunk and so is never held whole here.
int runCat(const Arguments& args) {
    if (!expectOperands(args, 2, "tarn cat [--raw] FOLDER TOPIC"))
        return exitFailure;
    std::string name;
    // name receives the form used for lookups in the folder; the messages below go back to the
    // operand as it was typed.
    if (!topicNameArgument(args.operands[1], name, NameUse::lookUp))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    // Looking the key up first gives a missing topic its own message, apart from a text that
    // exists but cannot be opened.
    if (!folder->topics().findKey(name)) {
        complainNoTopic(args.operands[1], *folder);
        return exitFailure;
    }
    auto reader = folder->openTextReader(name);
    if (!reader)
        return exitFailure;
    OutputText out(args.raw);
    std::size_t n = 0;
    // n is set by each call and gives the chunk its length, so a zero byte inside the text does
    // not cut it short.
    while (const char* chunk = reader->readChunk(&n))
        out << std::string_view(chunk, n);
    // Flushed before the failure test, so whatever was read before an error is already written
    // when the message appears. A failing cat can therefore leave part of the text on standard
    // output.
    out.flush();
    // readChunk returns null both at the end of the text and on an error; only failed() tells the
    // two apart.
    if (reader->failed()) {
        complain("the text of '" + argumentForMessage(args.operands[1]) +
                 "' could not be read to its end");
        return exitFailure;
    }
    return exitSuccess;
}

// Prints one "key: value" line for each field, in a fixed order. The first three values come from
// the folder object, the others from its header.
int runInfo(const Arguments& args) {
    if (!expectOperands(args, 1, "tarn info FOLDER"))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    const TFolderHeader& h = folder->header();
    // Header strings are stored as Windows-1252 and become UTF-8 here, unless --raw asks for the
    // stored bytes.
    auto text = [&](const std::string& ansi) { return args.raw ? ansi : ansiToUtf8(ansi); };
    printField("version", long(folder->fileVersion()));
    printField("saveCounter", long(folder->saveCounter()));
    printField("topicCount", long(folder->topics().count()));
    printField("newTopicWordWrap", h.newTopicWordWrap);
    printField("newTopicAutoIndent", h.newTopicAutoIndent);
    printField("editorFontFace", text(h.editorFont.faceName.str()));
    printField("editorFontHeight", h.editorFont.height);
    printField("editorFontPoints", h.editorFontPoints);
    printField("tabSize", h.tabSize);
    printField("restoreDesktop", h.restoreDesktop);
    printField("userOrder", h.userOrder);
    printField("noOpenOnAdd", h.noOpenOnAdd);
    printField("printTitle", text(h.printTitle.str()));
    printField("printPageBreak", h.printPageBreak);
    printField("miscFlags", h.miscFlags);
    printField("folderTitle", text(h.folderTitle.str()));
    printField("openAtLastPosition", h.openAtLastPosition);
    printField("openOnTop", h.openOnTop);
    printRect("windowRect", h.windowRect);
    printRect("lastTopicRect", h.lastTopicRect);
    printField("activeTopic", text(h.activeTopic.str()));
    printField("importPattern", text(h.importPattern.str()));
    printField("exportFile", text(h.exportFile.str()));
    printField("prefixFlags", h.prefixFlags);
    printField("prefixDateTime", h.prefixDateTime);
    printField("longDate", h.longDate);
    printField("listHScroll", h.listHScroll);
    printField("listFontSize", h.listFontSize);
    return exitSuccess;
}

// Opens each text by its place in the list, so no name has to be looked up, and stops at the first
// one that fails. A folder without topics passes once it has been opened.
int runCheck(const Arguments& args) {
    if (!expectOperands(args, 1, "tarn check FOLDER"))
        return exitFailure;
    auto folder = openFolder(args.operands[0], FileAccess::readOnly);
    if (!folder)
        return exitFailure;
    for (int i = 0; i < folder->topics().listCount(); ++i) {
        auto reader = folder->openTextReaderAt(i);
        if (!reader)
            return exitFailure; // the reader has shown its message (417)
        std::size_t n = 0;
        // The chunks are thrown away: reading to the end is itself the test, and its result is
        // asked for after the loop.
        while (reader->readChunk(&n)) {
        }
        if (reader->failed()) {
            // The file ends inside this text.
            errorBox(loadText(76), folder->fileName().c_str());
            return exitFailure;
        }
    }
    return exitSuccess;
}

} // namespace tarn::cli
