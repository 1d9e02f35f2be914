#include "folder/topic.h"

#include "folder/collation.h"
#include "folder/topic_dictionary.h"

namespace tarn {

bool VTopic::isLessThan(const VTopic& other) const {
    if (owner && owner->userOrder()) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            auto a = std::uint16_t(order[i]);
            auto b = std::uint16_t(other.order[i]);
            if (a != b)
                return a < b;
        }
    }
    return compareTopicNames(name(), other.name()) < 0;
}

} // namespace tarn
