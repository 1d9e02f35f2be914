/*
 * Holds a topic key's name either in bytes the key allocated itself or as a view of the
 * dictionary's bytes, with the top bit of size_ telling the two apart, and orders keys by order
 * words and name.
 */
#include "folder/topic.h"

#include "folder/collation.h"
#include "folder/topic_dictionary.h"
#include "folder/vstring.h"

#include <cstring>

namespace tarn {

VTopic::VTopic(std::string_view name) {
    if (name.empty())
        return;
    char* copy = new char[name.size()];
    std::memcpy(copy, name.data(), name.size());
    data_ = copy;
    size_ = std::uint32_t(name.size()) | ownedName;
}

VTopic::~VTopic() {
    releaseOwnName();
}

void VTopic::releaseOwnName() {
    if (size_ & ownedName)
        delete[] data_;
    size_ = 0;
    data_ = "";
}

void VTopic::setStoredName(std::string_view bytes) {
    releaseOwnName();
    data_ = bytes.data();
    size_ = std::uint32_t(bytes.size());
}

bool VTopic::isEqual(const VTopic& other) const {
    return sameTopicName(name(), other.name());
}

std::uint16_t VTopic::hashValue() const {
    return vstringHash(name());
}

bool VTopic::isLessThan(const VTopic& other) const {
    if (owner && owner->userOrder()) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Compared as unsigned, the default -1 counts as 65535 and sorts after position 40000,
            // which is stored as -25536.
            auto a = std::uint16_t(order[i]);
            auto b = std::uint16_t(other.order[i]);
            if (a != b)
                return a < b;
        }
    }
    return compareTopicNames(name(), other.name()) < 0;
}

} // namespace tarn
