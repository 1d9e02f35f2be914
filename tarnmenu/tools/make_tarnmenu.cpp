// make-tarnmenu SOURCE OUTPUT: writes a TarnMenu folder file from its readable source with
// the program's folder writer, then reads it back with the TarnMenu reader, so that a
// shipped menu with a faulty statement fails the build.
//
// The source is UTF-8 text. A line beginning with "== " starts a topic: the rest of the
// line is its name, the lines up to the next such line its text. Lines before the first
// topic are a note about the file and are not written.

#include "core/ansi_text.h"
#include "folder/folder_file.h"
#include "platform/console_dialog_service.h"
#include "platform/posix_io.h"
#include "tarnmenu/logic/tarn_menu_file.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

constexpr std::string_view topicLine = "== ";

struct SourceTopic {
    std::string name; // Windows-1252
    std::string text; // Windows-1252, CR LF line ends
};

class MemoryTexts : public tarn::TTopicTextSource {
public:
    explicit MemoryTexts(const std::vector<SourceTopic>& topics) {
        for (const SourceTopic& topic : topics)
            texts_[topic.name] = topic.text;
    }
    bool readText(const tarn::VTopic& topic, const tarn::TFileSpec&, std::string& text) override {
        text = texts_.at(std::string(topic.name()));
        return true;
    }

private:
    std::map<std::string, std::string> texts_;
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "make-tarnmenu: %s\n", message.c_str());
    return false;
}

bool toAnsi(const std::string& utf8, int lineNumber, std::string& ansi) {
    if (!tarn::isValidUtf8(utf8) || !tarn::fitsAnsi(utf8))
        return fail("line " + std::to_string(lineNumber) +
                    " has a character that Windows-1252 cannot hold");
    ansi = tarn::utf8ToAnsi(utf8);
    return true;
}

bool readSource(const std::string& path, std::vector<SourceTopic>& topics) {
    std::ifstream in(path);
    if (!in)
        return fail("cannot read " + path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string ansi;
        if (!toAnsi(line, number, ansi))
            return false;
        if (ansi.starts_with(topicLine)) {
            topics.push_back({ansi.substr(topicLine.size()), {}});
        } else if (!topics.empty()) {
            topics.back().text += ansi + "\r\n";
        }
    }
    for (SourceTopic& topic : topics)
        while (topic.text.ends_with("\r\n\r\n"))
            topic.text.resize(topic.text.size() - 2);
    return !topics.empty() || fail(path + " holds no topic");
}

bool writeMenu(const std::vector<SourceTopic>& topics, const std::string& output) {
    tarn::TFolderData folder;
    folder.fileName = output;
    folder.header.userOrder = 1;
    folder.topics.setUserOrder(true);
    for (const SourceTopic& topic : topics) {
        if (!folder.topics.addTopicEntry(topic.name))
            return fail("the topic name '" + tarn::ansiToUtf8(topic.name) + "' is used twice");
        folder.topics.insertIntoList(topic.name, folder.topics.listCount());
    }
    const std::string temporary = output + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("cannot create " + temporary);
    MemoryTexts texts(topics);
    std::vector<tarn::TTextLocation> locations;
    const bool written = tarn::writeFolderFile(folder, fd, temporary, texts, locations);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), output.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return fail("cannot write " + output);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make-tarnmenu SOURCE OUTPUT\n", stderr);
        return 1;
    }
    tarn::ConsoleDialogService console;
    tarn::setDialogService(&console);
    std::vector<SourceTopic> topics;
    tarn::TarnMenuModel model;
    bool made = readSource(argv[1], topics) && writeMenu(topics, argv[2]);
    if (made && !tarn::buildTarnMenuFromFile(argv[2], model).ok) {
        ::unlink(argv[2]);
        made = false;
    }
    tarn::setDialogService(nullptr);
    if (made)
        std::printf("make-tarnmenu: %s holds %d items\n", argv[2], model.itemCount());
    return made ? 0 : 1;
}
