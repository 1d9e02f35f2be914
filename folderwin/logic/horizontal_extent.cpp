/*
 * Keeps the widest topic of a list in view so that the extent can grow after one measurement. A
 * candidate goes through offer; forget drops the widest topic but leaves the extent standing until
 * recompute measures the entries again.
 */
#include "folderwin/logic/horizontal_extent.h"

namespace tarn {

void THorizontalExtent::enable(const std::vector<VTopic*>& entries, const Measure& measure) {
    enabled_ = true;
    recompute(entries, measure);
}

void THorizontalExtent::disable() {
    enabled_ = false;
    longest_ = nullptr;
    longestWidth_ = 0;
    extent_ = 0;
}

bool THorizontalExtent::offer(const VTopic& topic, const Measure& measure) {
    if (!enabled_)
        return false;
    const int width = measure(topic);
    if (longest_ && width <= longestWidth_)
        return false;
    longest_ = &topic;
    longestWidth_ = width;
    // After a forget the new widest topic may be narrower than the extent: with extent 120, a
    // width of 90 is remembered and the extent stays 120.
    if (width <= extent_)
        return false;
    extent_ = width;
    return true;
}

void THorizontalExtent::forget(const VTopic* topic) {
    if (!topic || topic == longest_) {
        longest_ = nullptr;
        longestWidth_ = 0;
    }
}

void THorizontalExtent::recompute(const std::vector<VTopic*>& entries, const Measure& measure) {
    longest_ = nullptr;
    longestWidth_ = 0;
    extent_ = 0;
    if (!enabled_)
        return;
    for (const VTopic* topic : entries) {
        const int width = measure(*topic);
        if (!longest_ || width > longestWidth_) {
            longest_ = topic;
            longestWidth_ = width;
        }
    }
    extent_ = longestWidth_;
}

} // namespace tarn
