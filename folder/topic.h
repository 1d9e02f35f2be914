#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

// A topic's key: its name and the seven order words of the user-ordered list.
namespace tarn {

class TFileSpec;
class TTopicDictionary;

class VTopic {
public:
    static constexpr int classNumber = 0x5401;

    VTopic() = default;
    // A free-standing key: keeps its own copy of the name.
    explicit VTopic(std::string_view name);
    // A dictionary's key: the name's bytes live in the dictionary, which outlives it.
    struct StoredName {
        std::string_view bytes;
    };
    explicit VTopic(StoredName name)
        : size_(std::uint32_t(name.bytes.size())), data_(name.bytes.data()) {}
    ~VTopic();
    VTopic(const VTopic&) = delete;
    VTopic& operator=(const VTopic&) = delete;

    int isA() const { return classNumber; }
    const char* nameOf() const { return "VTopic"; }

    std::string_view name() const { return {data_, size_ & ~ownedName}; }
    // Gives a dictionary's key bytes that the dictionary keeps (see StoredName).
    void setStoredName(std::string_view bytes);

    // Equal names, case ignored.
    bool isEqual(const VTopic& other) const;
    // In the owner's user order: the order words as unsigned numbers, word 0 first;
    // otherwise (or when all are equal) the names in the case-insensitive collation.
    bool isLessThan(const VTopic& other) const;
    // The name's hash as VString::hashValue gives it.
    std::uint16_t hashValue() const;
    void printOn(std::ostream& out) const { out << name(); }

    std::array<std::int16_t, 7> order{-1, 0, 0, 0, 0, 0, 0};
    bool inList = false;               // kept by the owner: the key is in its topic list
    TTopicDictionary* owner = nullptr; // not owned; null for a free-standing key
    TFileSpec* info = nullptr;         // not owned; the dictionary entry owns it
    int index = -1;                    // position in the last list of listTopics

private:
    // Set in size_ when data_ was allocated by this key (a free-standing one).
    static constexpr std::uint32_t ownedName = 0x80000000u;

    void releaseOwnName();

    // Here, after index, the fields fill the key without gaps.
    std::uint32_t size_ = 0;
    const char* data_ = "";
};

} // namespace tarn
