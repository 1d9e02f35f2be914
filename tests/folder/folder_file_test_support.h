#pragma once

#include "folder/folder_file.h"
#include "tests/folder/folder_builder.h"

#include <map>
#include <memory>
#include <string>
#include <unistd.h>

// Reading built files into a folder, and writing folders back to bytes.
namespace tarn::test {

inline constexpr const char* fixtureName = "/data/TEST.TRN";

// A folder read from bytes; the file stays open (as an open folder's does) so that
// texts can be read from it.
struct ReadFolder {
    std::unique_ptr<TFolderData> folder = std::make_unique<TFolderData>();
    int fd = -1;
    bool ok = false;

    explicit ReadFolder(std::string_view bytes, TFolderFileObserver* observer = nullptr,
                        const std::string& fileName = fixtureName) {
        folder->fileName = fileName;
        fd = memoryFile(bytes);
        ok = readFolderFile(*folder, fd, observer);
    }
    ~ReadFolder() {
        if (fd >= 0)
            ::close(fd);
    }
    ReadFolder(const ReadFolder&) = delete;
    ReadFolder& operator=(const ReadFolder&) = delete;

    // The text of the topic at list index, read from the file by its location.
    std::string textAt(int index) const {
        TFolderRangeTextSource source(fd, fixtureName);
        std::string text;
        const VTopic* key = folder->topics.keyAt(index);
        if (!key || !source.readText(*key, *key->info, text))
            return "<unreadable>";
        return text;
    }
};

// Texts given by topic name; the rest from the folder file.
class MapTextSource : public TTopicTextSource {
public:
    MapTextSource(int fd, std::map<std::string, std::string> texts)
        : file_(fd, fixtureName), texts_(std::move(texts)) {}
    bool readText(const VTopic& topic, const TFileSpec& info, std::string& text) override {
        auto it = texts_.find(std::string(topic.name()));
        if (it == texts_.end())
            return file_.readText(topic, info, text);
        text = it->second;
        return true;
    }

private:
    TFolderRangeTextSource file_;
    std::map<std::string, std::string> texts_;
};

// Writes the folder into a memory file; its bytes, or "<failed>".
inline std::string writeToBytes(TFolderData& folder, TTopicTextSource& texts,
                                std::vector<TTextLocation>* locations = nullptr) {
    int out = memoryFile("", "written");
    std::vector<TTextLocation> newLocations;
    bool ok = writeFolderFile(folder, out, "/data/TEST.$TR", texts, newLocations);
    std::string bytes = ok ? readAll(out) : "<failed>";
    ::close(out);
    if (locations)
        *locations = newLocations;
    return bytes;
}

} // namespace tarn::test
