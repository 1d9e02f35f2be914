#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// The program's string: Windows-1252 bytes, compared and hashed without regard to case.
namespace tarn {

class VString {
public:
    VString() = default;
    VString(std::string_view text) : text_(text) {}
    VString(const char* text) : text_(text ? text : "") {}

    const std::string& str() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }
    // Buffer size with the terminating zero (1 for the empty string).
    std::size_t length() const { return text_.size() + 1; }
    void assign(std::string_view text) { text_.assign(text); }

    // Equal ignoring case.
    bool isEqual(const VString& other) const;
    // Sorts before other in the case-insensitive collation (compareTopicNames).
    bool isLessThan(const VString& other) const;
    // 16-bit: per byte including the terminating zero, XOR the lower-case byte into the
    // hash, then rotate the hash left by one.
    std::uint16_t hashValue() const;
    void printOn(std::ostream& out) const { out << text_; }

private:
    std::string text_;
};

std::uint16_t vstringHash(std::string_view text);

} // namespace tarn
