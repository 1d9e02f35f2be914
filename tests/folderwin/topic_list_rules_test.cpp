// Drawing, dragging, keyboard and horizontal extent rules of the topic list.
#include "folderwin/logic/horizontal_extent.h"
#include "folderwin/logic/topic_drag_rules.h"
#include "folderwin/logic/topic_list_drawing.h"
#include "folderwin/logic/topic_list_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

// A leading "~~" takes the picture away unless one of the jump keywords and a space follow it, in
// any letter case. So "~~JUMPFILEx" is neither a link nor drawn with a picture, because the space
// is missing, while "~Notes" with its single tilde is an ordinary name.
TEST(TopicListDrawing, WhichNamesGetAPicture) {
    struct Case {
        const char* name;
        bool link;
        bool picture;
    };
    for (const Case& c :
         {Case{"Notes", false, true}, Case{"~~Notes", false, false}, Case{"~Notes", false, true},
          Case{"~~jumpfile a.txt", true, true}, Case{"~~JumpTrn Link to x.trn::t", true, true},
          Case{"~~JUMPTXT x", true, true}, Case{"~~JUMPFILEx", false, false},
          Case{"~~JUMP x", false, false}, Case{"Fish & Chips", false, true}}) {
        EXPECT_EQ(isLinkTopicName(c.name), c.link) << c.name;
        EXPECT_EQ(drawsNotePicture(c.name), c.picture) << c.name;
    }
}

TEST(TopicListDrawing, PictureByState) {
    struct Case {
        // A link outranks the other two states: the last row sets all three and still expects
        // LINK_NOTE.
        bool link, open, sized;
        const char* name;
    };
    for (const Case& c :
         {Case{false, false, false, "UNOPEN_NOTE"}, Case{false, true, false, "OPEN_NOTE"},
          Case{false, false, true, "SIZED_NOTE"}, Case{false, true, true, "OPENSIZED_NOTE"},
          Case{true, true, true, "LINK_NOTE"}})
        EXPECT_STREQ(notePictureName(notePictureFor(c.link, c.open, c.sized)), c.name);
}

TEST(TopicListDrawing, PictureGeometryTruncates) {
    // Item height 16, base units 7 x 15: height 16 - 45/16 = 14, width 28 - 7/4 = 27,
    // text at 27 - 7/2 = 24.
    const NotePictureGeometry g = notePictureGeometry(16, 7, 15);
    // Each division drops its fraction before the subtraction: 45/16 counts as 2, 7/4 as 1 and 7/2
    // as 3. Rounding to the nearest number instead would give a height of 13.
    EXPECT_EQ(g.height, 14);
    EXPECT_EQ(g.width, 27);
    EXPECT_EQ(g.textOffset, 24);
}

TEST(TopicListDrawing, LastVisibleItem) {
    // The arguments are the top item, the list height, the item height and the item count. An
    // empty list gives -1, one less than the top index, so a loop from the top item to the result
    // runs zero times.
    EXPECT_EQ(lastVisibleItem(0, 100, 16, 0), -1);
    EXPECT_EQ(lastVisibleItem(0, 100, 16, 50), 5);   // six whole items show
    EXPECT_EQ(lastVisibleItem(10, 100, 16, 12), 11); // at most the last item
    EXPECT_EQ(lastVisibleItem(3, 100, 0, 12), 2);    // no item height: nothing below the top
}

TEST(TopicDragRules, ThresholdIsMoreThan20AcrossOr10Down) {
    struct Case {
        int dx, dy;
        bool starts;
    };
    // The limits themselves do not start a drag, and the sign of the movement does not matter.
    // Each axis is judged alone: 20 across together with 10 down is still no drag.
    for (const Case& c :
         {Case{20, 0, false}, Case{21, 0, true}, Case{-21, 0, true}, Case{0, 10, false},
          Case{0, 11, true}, Case{0, -11, true}, Case{20, 10, false}})
        EXPECT_EQ(dragThresholdPassed(c.dx, c.dy), c.starts) << c.dx << "," << c.dy;
}

TEST(TopicDragRules, CursorAndStatusOverEachTarget) {
    struct Case {
        DragTarget target;
        bool ctrl, shift, multi;
        DragCursor cursor;
        bool status;
    };
    using T = DragTarget;
    using C = DragCursor;
    // Without Ctrl and Shift a drop on another folder is a copy, the one case with a plus cursor
    // and the copy status. Ctrl turns it into a link, with or without Shift, and then a multiple
    // selection makes no difference to the cursor. Over the other targets the status stays off,
    // whatever keys are held.
    for (const Case& c : {
             Case{T::otherFolder, false, false, false, C::notePlus, true},
             Case{T::otherFolder, false, false, true, C::multiNotePlus, true},
             Case{T::otherFolder, true, false, true, C::link, false},
             Case{T::otherFolder, true, true, false, C::link, false},
             Case{T::otherFolder, false, true, true, C::multiNote, false}, // a move
             Case{T::editor, true, false, false, C::note, false},
             Case{T::programWindow, false, false, true, C::multiNote, false},
             Case{T::thisList, false, false, false, C::note, false},
             Case{T::ownFolderWindow, true, false, false, C::note, false},
             Case{T::outside, false, false, true, C::arrow, false},
         }) {
        const DragFeedback f = dragFeedback(c.target, c.ctrl, c.shift, c.multi);
        EXPECT_EQ(f.cursor, c.cursor) << int(c.target) << c.ctrl << c.shift << c.multi;
        EXPECT_EQ(f.copyStatus, c.status) << int(c.target);
    }
    // The arrow has no cursor name, so a caller must be ready for a null pointer here.
    EXPECT_EQ(dragCursorName(C::arrow), nullptr);
    EXPECT_STREQ(dragCursorName(C::multiNotePlus), "MULTNOTP_CURSOR");
}

TEST(TopicDragRules, AutoScrollAboveAndBelowTheListInsideTheWindow) {
    DragZones z;
    z.insideFolderWindow = true;
    // The list covers 40 to 279 of a window that covers 0 to 299, which leaves a strip above it
    // and one below it where scrolling can start.
    z.windowTop = 0;
    z.windowBottom = 300;
    z.listTop = 40;
    z.listBottom = 280;
    struct Case {
        int y;
        bool inside, userOrder;
        AutoScroll expected;
    };
    // The list's top edge belongs to the list and its bottom edge does not: 40 is still inside and
    // 280 is already below. Below the list, a sorted list or a pointer outside the window turns
    // scrolling off.
    for (const Case& c :
         {Case{10, true, true, AutoScroll::up}, Case{39, true, true, AutoScroll::up},
          Case{40, true, true, AutoScroll::off}, Case{279, true, true, AutoScroll::off},
          Case{280, true, true, AutoScroll::down}, Case{290, true, false, AutoScroll::off},
          Case{290, false, true, AutoScroll::off}}) {
        // The zones are shared by all rows, so both values that vary are written anew on each
        // pass.
        z.pointerY = c.y;
        z.insideFolderWindow = c.inside;
        EXPECT_EQ(autoScrollFor(z, c.userOrder), c.expected) << c.y;
    }
}

TEST(TopicDragRules, WhatADropDoes) {
    struct Case {
        DragTarget target;
        bool userOrder, anySelected;
        DropAction action;
    };
    using T = DragTarget;
    using A = DropAction;
    // Sending to another folder or an editor needs a selection; the editor row shows that it works
    // from a sorted list too. A drop on the list itself reorders in user order and is refused when
    // sorted.
    for (const Case& c :
         {Case{T::otherFolder, true, true, A::sendToTarget},
          Case{T::editor, false, true, A::sendToTarget},
          Case{T::otherFolder, true, false, A::nothing}, Case{T::thisList, true, true, A::reorder},
          Case{T::thisList, false, true, A::refuseSorted},
          Case{T::ownFolderWindow, true, true, A::nothing},
          Case{T::programWindow, true, true, A::nothing}, Case{T::outside, true, true, A::nothing}})
        EXPECT_EQ(dropActionFor(c.target, c.userOrder, c.anySelected), c.action)
            << int(c.target) << c.userOrder;
}

TEST(TopicListKeys, Rules) {
    struct Case {
        const char* label;
        ListKey key;
        ListKeyState state;
        ListKeyAction action;
    };
    using K = ListKey;
    using A = ListKeyAction;
    // Sets the three numbers and leaves the flags at their defaults. A first selected index of -1
    // stands for no selection.
    auto st = [](int selected, int first, int count) {
        ListKeyState s;
        s.selectedCount = selected;
        s.firstSelected = first;
        s.count = count;
        return s;
    };
    ListKeyState busy = st(1, 0, 5);
    busy.busy = true;
    // Copied from the busy state, so a long operation here has both flags set.
    ListKeyState running = busy;
    running.longOperation = true;
    ListKeyState dragging = st(2, 1, 5);
    dragging.dragging = true;
    ListKeyState shifted = st(1, 0, 5);
    shifted.shift = true;
    // The edge rules hold for a single selection without Shift. Up on item 0 is ignored, yet the
    // same state with Shift goes to default processing. Down is ignored on item 4 of 5, the last
    // one, but not when nothing is selected.
    for (const Case& c : {
             Case{"enter opens", K::enter, st(1, 2, 5), A::openSelection},
             Case{"enter while busy", K::enter, busy, A::ignore},
             Case{"escape cancels", K::escape, running, A::cancelThenDefault},
             Case{"escape otherwise", K::escape, st(1, 2, 5), A::defaultProcessing},
             Case{"keys during a long operation", K::down, running, A::ignore},
             Case{"space", K::space, st(1, 2, 5), A::ignore},
             Case{"shift while dragging", K::shiftOrCtrl, dragging, A::updateDragCursor},
             Case{"shift otherwise", K::shiftOrCtrl, st(1, 2, 5), A::defaultProcessing},
             Case{"up leaves a multiple selection", K::up, st(2, 0, 5), A::deselectAllThenDefault},
             Case{"up on the first", K::up, st(1, 0, 5), A::ignore},
             Case{"down on the last", K::down, st(1, 4, 5), A::ignore},
             Case{"down in the middle", K::down, st(1, 2, 5), A::defaultProcessing},
             Case{"down with nothing selected", K::down, st(0, -1, 5), A::defaultProcessing},
             Case{"shift+up extends", K::up, shifted, A::defaultProcessing},
             Case{"other keys", K::other, st(3, 0, 5), A::defaultProcessing},
         })
        EXPECT_EQ(listKeyAction(c.key, c.state), c.action) << c.label;
}

TEST(HorizontalExtent, WidestNameIsRememberedAndForgotten) {
    VTopic shortName("ab"), longName("abcdef"), middle("abcd");
    std::vector<VTopic*> entries{&shortName, &middle};
    int measured = 0;
    // Ten units for each character plus 5 give widths of 25, 45 and 65 for the three names, and
    // the counter shows how often a name is measured.
    const THorizontalExtent::Measure measure = [&](const VTopic& t) {
        ++measured;
        return int(t.name().size()) * 10 + 5;
    };
    THorizontalExtent extent;
    EXPECT_FALSE(extent.offer(longName, measure)); // off: nothing is kept
    extent.enable(entries, measure);
    EXPECT_EQ(extent.extent(), 45);
    EXPECT_EQ(extent.longestText(), &middle);
    // Enabling has measured the entries already, so the count starts again for the single offer
    // that follows.
    measured = 0;
    EXPECT_TRUE(extent.offer(longName, measure));
    EXPECT_EQ(measured, 1); // the widest width is remembered, not measured again
    EXPECT_EQ(extent.extent(), 65);
    extent.forget(&middle); // not the widest: kept
    EXPECT_FALSE(extent.needsRecheck());
    // The long name was offered but is not among the entries. Forgetting it leaves no known widest
    // name, and the recomputation falls back to 45 for "abcd".
    extent.forget(&longName);
    EXPECT_TRUE(extent.needsRecheck());
    extent.recompute(entries, measure);
    EXPECT_EQ(extent.extent(), 45);
    extent.disable();
    EXPECT_EQ(extent.extent(), 0);
    EXPECT_FALSE(extent.needsRecheck());
}

} // namespace
} // namespace tarn
