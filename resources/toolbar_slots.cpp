#include "resources/toolbar_slots.h"

namespace tarn {
namespace {

constexpr ToolbarSlot separator{0};

constexpr std::array<ToolbarSlot, toolbarSlotCount> table = {{
    {101, 6},    // New TarnFolder
    {107, 0},    // Add Topic
    {102, 1},    // Open TarnFolder
    {103, 2},    // Save TarnFolder
    {106, 7},    // Save All
    {115, 23},   // Close TarnFolder
    {191, 14},   // desktop options for this folder
    separator,   // 7
    {114, 17},   // New Text File
    {113, 18},   // Open Text File
    {24333, 15}, // Save file
    {190, 22},   // General Desktop Options
    separator,   // 12
    {112, 20},   // Print
    {180, 24},   // Check Spelling
    {172, 9},    // Export
    {173, 8},    // Import
    {175, 21},   // Import Whole Text Files
    separator,   // 18
    {122, 10},   // show the folder in the external viewer
    separator,   // 20
    {120, 27},   // Go Back on Jump Chain
    {119, 26},   // Previous Topic
    {118, 25},   // Next Topic
    {153, 33},   // Go to Parent TarnFolder
    {152, 30},   // Locate Self in Parent TarnFolder
    separator,   // 26
    {24320, 3},  // Cut
    {24321, 4},  // Copy
    {24322, 5},  // Paste
    {24326, 12}, // Find
    {24327, 19}, // Replace
    {24328, 13}, // Find Next
    {151, 31},   // Select Topics Containing Text
    separator,   // 34
    separator,   // 35
    {210, 32},   // Close All Topics
    separator,   // 37
    {24340, 16}, // Exit
}};

} // namespace

const std::array<ToolbarSlot, toolbarSlotCount>& toolbarSlots() {
    return table;
}

} // namespace tarn
