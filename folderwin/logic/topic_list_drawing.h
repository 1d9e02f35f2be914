#pragma once

#include <string_view>

// What the topic list draws for an item: which note picture, and the sizes of the
// picture and of the text's indent.
namespace tarn {

// A link topic: its name begins with "~~JUMPFILE ", "~~JUMPTRN " or "~~JUMPTXT " (case
// ignored).
bool isLinkTopicName(std::string_view name);

// Names beginning with "~~" are drawn without a picture, except link topics.
bool drawsNotePicture(std::string_view name);

enum class NotePicture { unopen, open, sized, openSized, link };

// link: a link topic; open: an editor shows the topic; sized: the folder remembers a
// window size and position for it.
NotePicture notePictureFor(bool link, bool open, bool sized);
// The resource name of the picture ("UNOPEN_NOTE", ...).
const char* notePictureName(NotePicture picture);

// The picture's size in an item itemHeight pixels high, with baseX and baseY the
// dialog base units: height h - baseY * 3 / 16, width 2 * height - baseX / 4; the text
// starts textOffset pixels from the item's left edge. Divisions truncate toward zero.
struct NotePictureGeometry {
    int width = 0;
    int height = 0;
    int textOffset = 0;
};
NotePictureGeometry notePictureGeometry(int itemHeight, int baseX, int baseY);

// The last item that shows in a list of count items whose first shown item is top:
// top + clientHeight / itemHeight - 1, at most count - 1; -1 for an empty list.
int lastVisibleItem(int top, int clientHeight, int itemHeight, int count);

} // namespace tarn
