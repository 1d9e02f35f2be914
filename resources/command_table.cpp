/*
 * Holds the commands' ids and menu texts in a constant table and looks one up by id with a binary
 * search. The search depends on the rows being in strictly ascending order, which a compile-time
 * check enforces, so a new command has to be inserted at its place by number rather than appended.
 * Callers get a pointer into the table itself, so nothing is copied or freed.
 */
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
    {107, "&Add Topic..."},
    {108, "&Open Selected Topics"},
    {109, "&Delete Selected Topics"},
    {110, "&Rename Topic..."},
    {111, "Print &Selected Topics..."},
    {112, "&Print..."},
    {113, "&Open Text File..."},
    {114, "&New Text File"},
    {115, "&Close TarnFolder"},
    {116, "Print &List of Topics..."},
    {117, "Save Selected Topics to &Text File..."},
    {118, "&Next Topic"},
    {119, "&Previous Topic"},
    {120, "&Go Back on Jump Chain..."},
    {121, "&Reload HTML File in Browser"},
    {122, "Show Folder in TRN&Viewer"},
    {130, "&Word Wrap"},
    {131, "&Auto Indent"},
    {132, "Select &All"},
    {133, "Insert Date/&Time"},
    {134, "Insert &Date"},
    {135, "Copy Topic &Names"},
    {136, "Sorted &List of Topics"},
    {137, "Move Selected Topics &Up"},
    {138, "Move Selected Topics &Down"},
    {139, "Move Selected Topics to &Top"},
    {140, "Move Selected Topics to &Bottom"},
    {141, "Use Long Date &Format"},
    {142, "Give &Word Count All"},
    {143, "Con&vert into Paragraph"},
    {144, "&Enlarge Topic-list Font"},
    {145, "&Reduce Topic-list Font"},
    {146, "Enable &Horizontal Scrolling"},
    {147, "Copy ~&JUMP Statement"},
    {148, "Copy ~&REF Statement"},
    {149, "Show List &Status"},
    {150, "Select Topic &Beginning with..."},
    {151, "Select Topics &Containing Text..."},
    {152, "&Locate Self in Parent TarnFolder"},
    {153, "&Go to Parent TarnFolder"},
    {160, "&Upper Case"},
    {161, "&Lower Case"},
    {162, "Copy &HTML Link"},
    {163, "Discard C&hanges Since Last Save"},
    {172, "&Export Selected Topics to Text File..."},
    {173, "&Import Topics from Text File..."},
    {175, "Import &Whole Text Files as Topics..."},
    {180, "Check &Spelling..."},
    {190, "&General Desktop Options..."},
    {191, "&Desktop Options for This TarnFolder..."},
    {192, "Reset Selected Topics to Default Si&zes"},
    {193, "Tool&bar"},
    {194, "&Statusbar"},
    {195, "Prepare Distributable &TRN..."},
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
    {260, "&Jumps to This Topic..."},
    {900, "Switch to &TarnMenu File..."},
    {901, "&Edit Current TarnMenu..."},
    {902, "Switch to &Default TarnMenu"},
    {903, "&Help..."},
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

// Compares each row with the one before it, starting at index 1 because the first has no
// predecessor. Using >= rejects a repeated id as well as a misplaced one: 161, 163, 162 fails, and
// so does 161, 162, 162.
constexpr bool sortedById() {
    for (std::size_t i = 1; i < std::size(commands); ++i)
        if (commands[i - 1].id >= commands[i].id)
            return false;
    return true;
}
// A wrong order stops the build here; otherwise lower_bound could silently miss commands that are
// in the table.
static_assert(sortedById(), "the command table is kept sorted by id, each id once");

} // namespace

// A result that is not null does not promise a menu text: 240 and 250 are found with an empty one.
// The recent-file ids 10000 to 10008 have no rows, so they give null.
const CommandInfo* findCommand(int id) {
    const auto* end = std::end(commands);
    // Finds the first row whose id is not less than the key. For 122 that is the row itself; for
    // 123 it is the row of 130, as the ids between are unused.
    const auto* found = std::lower_bound(std::begin(commands), end, id,
                                         [](const CommandInfo& c, int key) { return c.id < key; });
    // The end test has to come first, since an id above 24340 leaves found past the last row,
    // where it must not be dereferenced. The id comparison then turns a near miss such as 123 into
    // null.
    return found != end && found->id == id ? found : nullptr;
}

} // namespace tarn
