#pragma once

#include "folder/topic_record.h"
#include "folder/vstring.h"

#include <cstdint>
#include <memory>
#include <string>

// What a folder keeps for each topic: where its text lives, its record and, while the
// text is in the open folder file, the text's byte range there. The text of a new topic
// may also be held in memory until the next save writes it into the folder file
// (TFolderDocument::holdNewTexts).
namespace tarn {

class TFileSpec : public VString {
public:
    TFileSpec() = default;
    explicit TFileSpec(std::string_view textStoreName) : VString(textStoreName) {}

    // The text-store name: empty (or beginning with "~") while the text is in the open
    // folder file or held, else the full name of the topic's working file. A held text
    // is dropped when the topic gets a working file.
    const std::string& textStoreName() const { return str(); }
    void setTextStoreName(std::string_view name) {
        assign(name);
        held_.reset();
    }
    bool textInFolderFile() const { return !held_ && (empty() || str()[0] == '~'); }

    // The text held in memory, null when there is none.
    std::string* heldText() const { return held_.get(); }
    void holdText(std::string text) {
        held_ = std::make_shared<std::string>(std::move(text));
        assign({});
    }
    // After a save wrote the held text into the folder file, which now holds it.
    void releaseHeldText() { held_.reset(); }

    TTopicRecord record;
    // First and last byte of the text in the folder file (end = start - 1 when empty).
    std::int32_t textStart = 0;
    std::int32_t textEnd = 0;

private:
    std::shared_ptr<std::string> held_;
};

} // namespace tarn
