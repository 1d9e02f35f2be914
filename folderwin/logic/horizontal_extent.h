#pragma once

#include "folder/topic.h"

#include <functional>
#include <vector>

// The horizontal extent of a topic list: the width of its widest item (name plus
// picture), kept only while horizontal scrolling is on. The widest name is remembered
// so that a new name needs one measurement.
namespace tarn {

class THorizontalExtent {
public:
    // Width in pixels of an item's name plus the picture's width.
    using Measure = std::function<int(const VTopic&)>;

    bool enabled() const { return enabled_; }
    int extent() const { return extent_; }
    const VTopic* longestText() const { return longest_; }

    // Turns scrolling on and measures every item.
    void enable(const std::vector<VTopic*>& entries, const Measure& measure);
    // Turns scrolling off: no widest name, extent 0.
    void disable();
    // A new name competes for the widest; true when the extent grew.
    bool offer(const VTopic& topic, const Measure& measure);
    // Forgets the widest name when it is this one (or, for null, in any case).
    void forget(const VTopic* topic = nullptr);
    // On and the widest name forgotten: the extent needs a full recomputation.
    bool needsRecheck() const { return enabled_ && !longest_; }
    // Measures every item and keeps the widest.
    void recompute(const std::vector<VTopic*>& entries, const Measure& measure);

private:
    bool enabled_ = false;
    const VTopic* longest_ = nullptr;
    int longestWidth_ = 0;
    int extent_ = 0;
};

} // namespace tarn
