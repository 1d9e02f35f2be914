#pragma once

#include "folder/topic_record.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// What a folder keeps for each topic: where its text lives, its record and, while the
// text is in the open folder file, the text's byte range there. The text of a new topic
// may also be held in memory until the next save writes it into the folder file
// (TFolderDocument::holdNewTexts).
namespace tarn {

class TFileSpec {
public:
    TFileSpec() = default;
    explicit TFileSpec(std::string_view textStoreName) { storeName(textStoreName); }
    TFileSpec(const TFileSpec& other)
        : record(other.record), textStart(other.textStart), textEnd(other.textEnd),
          held_(other.held_) {
        storeName(other.textStoreName());
    }
    TFileSpec& operator=(const TFileSpec& other) {
        if (this != &other) {
            TFileSpec copy(other);
            std::swap(*this, copy);
        }
        return *this;
    }
    TFileSpec(TFileSpec&&) noexcept = default;
    TFileSpec& operator=(TFileSpec&&) noexcept = default;

    // The text-store name: empty (or beginning with "~") while the text is in the open
    // folder file or held, else the full name of the topic's working file. A held text
    // is dropped when the topic gets a working file.
    const std::string& textStoreName() const { return name_ ? *name_ : noName(); }
    void setTextStoreName(std::string_view name) {
        storeName(name);
        held_.reset();
    }
    bool textInFolderFile() const {
        return !held_ && (!name_ || name_->empty() || (*name_)[0] == '~');
    }

    // The text held in memory, null when there is none.
    std::string* heldText() const { return held_.get(); }
    void holdText(std::string text) {
        held_ = std::make_shared<std::string>(std::move(text));
        name_.reset();
    }
    // After a save wrote the held text into the folder file, which now holds it.
    void releaseHeldText() { held_.reset(); }

    void printOn(std::ostream& out) const { out << textStoreName(); }

    TTopicRecord record;
    // First and last byte of the text in the folder file (end = start - 1 when empty).
    std::int32_t textStart = 0;
    std::int32_t textEnd = 0;

private:
    static const std::string& noName() {
        static const std::string empty;
        return empty;
    }
    // Most topics have no text-store name: only a name that is set takes memory.
    void storeName(std::string_view name) {
        if (name.empty())
            name_.reset();
        else if (name_)
            name_->assign(name);
        else
            name_ = std::make_unique<std::string>(name);
    }

    std::unique_ptr<std::string> name_; // null: empty
    std::shared_ptr<std::string> held_;
};

} // namespace tarn
