#include "resources/command_table.h"

#include <algorithm>
#include <array>

namespace tarn {
namespace {

// Sorted by id. A menu may show an item under its own text (menu_resources.h).
constexpr CommandInfo commands[] = {
    {101, "&New TarnFolder"},
    {102, "&Open TarnFolder..."},
    {103, "&Save TarnFolder"},
    {104, "Save TarnFolder &As..."},
    {105, "&Close"},
    {106, "Save A&ll"},
    {112, "&Print..."},
    {113, "&Open Text File..."},
    {114, "&New Text File"},
    {115, "&Close TarnFolder"},
    {120, "&Go Back on Jump Chain..."},
    {121, "&Reload HTML File in Browser"},
    {130, "&Word Wrap"},
    {131, "&Auto Indent"},
    {132, "Select &All"},
    {133, "Insert Date/&Time"},
    {134, "Insert &Date"},
    {141, "Use Long Date &Format"},
    {142, "Give &Word Count All"},
    {143, "Con&vert into Paragraph"},
    {160, "&Upper Case"},
    {161, "&Lower Case"},
    {162, "Copy &HTML Link"},
    {180, "Check &Spelling..."},
    {190, "&General Desktop Options..."},
    {193, "Tool&bar"},
    {194, "&Statusbar"},
    {196, "&Printing Options..."},
    {197, "Spelling-&Checker Options..."},
    {198, "Always &keep on top"},
    {210, "Close All To&pics"},
    {211, "&Minimize All Topics"},
    {212, "Tile &Horizontal"},
    {213, "Pre&vious"},
    {214, "&Next"},
    {230, "Help &Contents"},
    {231, "&How to Use Help"},
    {233, "&About TarnFolders..."},
    {234, "&Search Help for..."},
    {235, "&Introduction"},
    {236, "&Quick Start"},
    {237, "&Latest new features"},
    {240, ""},
    {241, "&Tutorial on TarnFolders, Recommended"},
    {250, ""},
    {24320, "Cu&t"},
    {24321, "&Copy"},
    {24322, "&Paste"},
    {24323, "&Delete"},
    {24324, "Clear A&ll"},
    {24325, "&Undo"},
    {24326, "&Find..."},
    {24327, "&Replace..."},
    {24328, "Find &Next"},
    {24333, "&Save"},
    {24334, "Save &As..."},
    {24335, "Arrange &Icons"},
    {24336, "&Tile"},
    {24337, "&Cascade"},
    {24338, "Close &All Windows"},
    {24340, "E&xit TarnFolders"},
};

constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(commands); ++i)
        if (commands[i - 1].id >= commands[i].id)
            return false;
    return true;
}
static_assert(sortedById(), "the command table is kept sorted by id, each id once");

} // namespace

const CommandInfo* findCommand(int id) {
    const auto* end = std::end(commands);
    const auto* found = std::lower_bound(std::begin(commands), end, id,
                                         [](const CommandInfo& c, int key) { return c.id < key; });
    return found != end && found->id == id ? found : nullptr;
}

} // namespace tarn
