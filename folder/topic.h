#pragma once

#include "folder/vstring.h"

#include <array>
#include <cstdint>

// A topic's key: its name and the seven order words of the user-ordered list.
namespace tarn {

class TFileSpec;
class TTopicDictionary;

class VTopic : public VString {
public:
    static constexpr int classNumber = 0x5401;

    VTopic() = default;
    explicit VTopic(std::string_view name) : VString(name) {}

    int isA() const { return classNumber; }
    const char* nameOf() const { return "VTopic"; }

    // In the owner's user order: the order words as unsigned numbers, word 0 first;
    // otherwise (or when all are equal) the names in the case-insensitive collation.
    bool isLessThan(const VTopic& other) const;

    const std::string& name() const { return str(); }

    std::array<std::int16_t, 7> order{-1, 0, 0, 0, 0, 0, 0};
    TTopicDictionary* owner = nullptr; // not owned; null for a free-standing key
    TFileSpec* info = nullptr;         // not owned; the dictionary entry owns it
    int index = -1;                    // position in the last list of listTopics
};

} // namespace tarn
