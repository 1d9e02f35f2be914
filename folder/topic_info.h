#pragma once

#include "folder/topic_record.h"
#include "folder/vstring.h"

#include <cstdint>

// What a folder keeps for each topic: where its text lives, its record and, while the
// text is in the open folder file, the text's byte range there.
namespace tarn {

class TFileSpec : public VString {
public:
    TFileSpec() = default;
    explicit TFileSpec(std::string_view textStoreName) : VString(textStoreName) {}

    // The text-store name: empty (or beginning with "~") while the text is in the open
    // folder file, else the full name of the topic's working file.
    const std::string& textStoreName() const { return str(); }
    void setTextStoreName(std::string_view name) { assign(name); }
    bool textInFolderFile() const { return empty() || str()[0] == '~'; }

    TTopicRecord record;
    // First and last byte of the text in the folder file (end = start - 1 when empty).
    std::int32_t textStart = 0;
    std::int32_t textEnd = 0;
};

} // namespace tarn
