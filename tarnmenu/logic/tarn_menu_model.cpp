/*
 * Turns the topics of a menu file into a tree of menu entries plus two parallel lists of item
 * texts. buildTarnMenuModel checks the first topic, then hands the others in file order to a
 * MenuBuilder, whose finish must run last, since only it moves the top level into the model. The
 * builder keeps a stack of open levels: a start statement pushes one, an end statement pops it and
 * appends it to its parent as a single entry. A failure inside the builder shows its message at
 * once, records the topic's index and leaves the caller an empty model.
 */
#include "tarnmenu/logic/tarn_menu_model.h"

#include "core/messages.h"
#include "folder/topic_dictionary.h"

#include <new>

namespace tarn {
namespace {

constexpr std::uint16_t textTooManyItems = 327;
constexpr std::uint16_t textTooManyLevels = 328;
constexpr std::uint16_t textNotTarnMenu = 329;
constexpr std::uint16_t textNoPopupTitle = 330;
constexpr std::uint16_t textMemoryShortage = 331;
constexpr std::uint16_t textMisplacedEnd = 332;
constexpr std::uint16_t textPopupMismatch = 333;
constexpr std::uint16_t textUnrecognized = 334;
// A column that holds this many items takes no separator any more.
constexpr int noSeparatorAt = 15;
constexpr std::uint16_t textTarnMenuSubmenu = 322;
constexpr const char* editSubmenuTitle = "&Edit...";

using Kind = TarnMenuEntry::Kind;

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

TarnMenuEntry tarnMenuSubmenuEntry() {
    TarnMenuEntry entry;
    entry.kind = Kind::tarnMenuSubmenu;
    entry.text = loadText(textTarnMenuSubmenu);
    return entry;
}

TarnMenuEntry separatorEntry() {
    TarnMenuEntry entry;
    entry.kind = Kind::separator;
    return entry;
}

// The statements' state while the topics are read: the open levels (the top menu and
// up to two submenus) with their columns.
class MenuBuilder {
public:
    // The top level exists from the start and closePopup refuses to pop it, so levels_.front() and
    // levels_.back() are valid throughout. The model is held by reference and must outlive the
    // builder.
    explicit MenuBuilder(TarnMenuModel& model) : model_(model) { levels_.emplace_back(); }

    // Places one topic; false after an error message (offending is then set).
    bool place(const TarnMenuTopic& topic, std::size_t index) {
        const std::string& name = topic.name;
        if (startsWithStatement(name, separatorStatement))
            return placeSeparator();
        if (startsWithStatement(name, startPopupStatement))
            return openPopup(name, index);
        if (startsWithStatement(name, endPopupStatement))
            return closePopup(index);
        // A name that begins with % must be a known statement, so a misspelt one is reported
        // instead of becoming an item. A later %TARNMENU% topic passes this test and becomes an
        // ordinary item.
        if (!name.empty() && name[0] == '%' && !startsWithStatement(name, tarnMenuStatement))
            return failAt(index, loadText(textUnrecognized), topicNameForMessage(name).c_str());
        if (name.starts_with(commentPrefix))
            return true;
        return placeItem(topic, index);
    }

    // The end of the topics: the submenus must be closed; the two built-in submenus are
    // added.
    bool finish() {
        // More than the top level means an unclosed submenu. The topic reported is that of the
        // last start or end statement, which need not be the one left open.
        if (levels_.size() > 1)
            return failAt(lastPopupStatement_, loadText(textPopupMismatch), startPopupStatement,
                          endPopupStatement);
        std::vector<TarnMenuEntry>& top = levels_.front().entries;
        // If the top menu went into a second column, append has already put the TarnMenu submenu
        // at the end of the first; otherwise it goes to the very end here.
        if (!tarnMenuPlaced_) {
            top.push_back(separatorEntry());
            top.push_back(tarnMenuSubmenuEntry());
        }
        TarnMenuEntry edit;
        edit.kind = Kind::editSubmenu;
        edit.text = editSubmenuTitle;
        top.insert(top.begin(), {edit, separatorEntry()});
        model_.top = std::move(top);
        return true;
    }

    std::optional<std::size_t> offending() const { return offending_; }

private:
    // One open menu level. inColumn counts the items and submenus of the current column but not
    // its separators; columnBreaks is the number of columns before it.
    struct Level {
        std::vector<TarnMenuEntry> entries;
        int columnBreaks = 0;
        int inColumn = 0;
        std::string title;
    };

    enum class Room { place, newColumn, drop, full };

    bool isTop() const { return levels_.size() == 1; }

    // Whether an entry fits the current column of the level, needs a new column, or (a
    // separator) is dropped.
    Room roomFor(const Level& level, bool top, bool separator) const {
        // In a submenu the 17th entry finds inColumn at 16 and opens column two; the 49th finds
        // two breaks already made and is refused. The top menu takes 14 + 16 + 16 = 46 entries.
        // Separators are not counted in either.
        const bool firstTopColumn = top && level.columnBreaks == 0;
        const bool full = level.inColumn >= itemsPerColumn ||
                          (firstTopColumn && level.inColumn >= itemsInFirstTopColumn);
        // A separator never opens a new column, and a dropped one raises no message.
        if (separator)
            return full || level.inColumn == noSeparatorAt ? Room::drop : Room::place;
        if (!full)
            return Room::place;
        return level.columnBreaks + 1 >= maxTarnMenuColumns ? Room::full : Room::newColumn;
    }

    // Appends an item or submenu entry to the level, in a new column when the current one
    // is full; message 327 with shownName when the level has no room left.
    bool append(Level& level, bool top, TarnMenuEntry entry, const std::string& shownName,
                std::size_t index) {
        switch (roomFor(level, top, false)) {
        case Room::full:
            return failAt(index, loadText(textTooManyItems),
                          topicNameForMessage(shownName).c_str());
        case Room::newColumn:
            // The top menu's first column ends with the TarnMenu submenu.
            if (top && level.columnBreaks == 0) {
                level.entries.push_back(tarnMenuSubmenuEntry());
                tarnMenuPlaced_ = true;
            }
            entry.columnBreak = true;
            ++level.columnBreaks;
            level.inColumn = 0;
            break;
        default:
            break;
        }
        level.entries.push_back(std::move(entry));
        ++level.inColumn;
        return true;
    }

    bool placeSeparator() {
        Level& level = levels_.back();
        if (roomFor(level, isTop(), true) == Room::place)
            level.entries.push_back(separatorEntry());
        return true;
    }

    bool placeItem(const TarnMenuTopic& topic, std::size_t index) {
        TarnMenuEntry entry;
        entry.kind = Kind::item;
        entry.text = menuTextOf(topic.name);
        // itemCount() is still the number of items placed earlier, so the first item gets 904 and
        // the third 906. This holds only because the texts join the model after the entry, and
        // just when append succeeded.
        entry.command = tarnmenucmd::firstItem + model_.itemCount();
        const std::string menuText = entry.text;
        if (!append(levels_.back(), isTop(), std::move(entry), topic.name, index))
            return false;
        model_.itemTexts.push_back(topic.text);
        model_.itemMenuTexts.push_back(menuText);
        return true;
    }

    bool openPopup(const std::string& name, std::size_t index) {
        lastPopupStatement_ = index;
        const std::string title(trimTopicName(
            std::string_view(name).substr(std::string_view(startPopupStatement).size())));
        if (title.empty())
            return failAt(index, loadText(textNoPopupTitle), startPopupStatement);
        if (int(levels_.size()) >= maxTarnMenuLevels)
            return failAt(index, loadText(textTooManyLevels), maxTarnMenuLevels,
                          topicNameForMessage(name).c_str());
        Level level;
        level.title = submenuTitleOf(title);
        levels_.push_back(std::move(level));
        return true;
    }

    bool closePopup(std::size_t index) {
        lastPopupStatement_ = index;
        // Separators do not count in inColumn, so a submenu holding nothing but separators is
        // refused like an empty one.
        if (isTop() || (levels_.back().inColumn == 0 && levels_.back().columnBreaks == 0))
            return failAt(index, loadText(textMisplacedEnd), endPopupStatement);
        Level closed = std::move(levels_.back());
        // Popped before append, so that levels_.back() and isTop() refer to the parent, whose
        // column limits apply to the submenu's entry. The level had to be moved out first, since
        // pop_back destroys it.
        levels_.pop_back();
        TarnMenuEntry entry;
        entry.kind = Kind::submenu;
        entry.text = closed.title;
        entry.entries = std::move(closed.entries);
        // append takes the entry by value and the name by reference; the copy keeps the title
        // readable after the move.
        const std::string title = entry.text;
        return append(levels_.back(), isTop(), std::move(entry), title, index);
    }

    template <typename... Args> bool failAt(std::size_t index, const char* format, Args... args) {
        errorBox(format, args...);
        offending_ = index;
        return false;
    }

    TarnMenuModel& model_;
    std::vector<Level> levels_;
    bool tarnMenuPlaced_ = false;
    std::size_t lastPopupStatement_ = 0;
    std::optional<std::size_t> offending_;
};

} // namespace

bool startsWithStatement(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i]))
            return false;
    return true;
}

std::string menuTextOf(const std::string& name) {
    // Windows-1252: one byte is one character.
    if (name.size() <= maxMenuTextLength)
        return name;
    return name.substr(0, maxMenuTextLength) + "...";
}

std::string submenuTitleOf(const std::string& title) {
    if (title.size() > maxMenuTextLength)
        return menuTextOf(title);
    // "Letters" becomes "Letters...", while "Letters." and "Letters..." stay as they are.
    return title.ends_with('.') ? title : title + "...";
}

TarnMenuModel TarnMenuModel::tarnMenuSubmenuAlone() {
    TarnMenuModel model;
    model.top.push_back(tarnMenuSubmenuEntry());
    return model;
}

TarnMenuBuild buildTarnMenuModel(const std::vector<TarnMenuTopic>& topics,
                                 const std::string& fileName, TarnMenuModel& model) {
    model = TarnMenuModel();
    TarnMenuBuild result;
    // Emptiness is tested first because front() on an empty vector is undefined. No topic is
    // reported here, so the caller has none to open the file at.
    if (topics.empty() || !startsWithStatement(topics.front().name, tarnMenuStatement)) {
        errorBox(loadText(textNotTarnMenu), fileName.c_str(), tarnMenuStatement);
        return result;
    }
    try {
        MenuBuilder builder(model);
        for (std::size_t i = 1; i < topics.size(); ++i) {
            if (!builder.place(topics[i], i)) {
                result.offendingTopic = builder.offending();
                model = TarnMenuModel();
                return result;
            }
        }
        if (!builder.finish()) {
            result.offendingTopic = builder.offending();
            model = TarnMenuModel();
            return result;
        }
    } catch (const std::bad_alloc&) {
        // Memory may run out halfway through the tree; the partial model is dropped before the
        // message is shown.
        model = TarnMenuModel();
        errorBox("%s", loadText(textMemoryShortage));
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tarn
