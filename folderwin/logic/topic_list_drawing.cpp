/*
 * Decides from a topic's name and state which note picture a list item gets, and computes the
 * picture's size and the last visible row.
 */
#include "folderwin/logic/topic_list_drawing.h"

#include "core/ansi_case.h"

#include <algorithm>

namespace tarn {
bool isLinkTopicName(std::string_view name) {
    for (std::string_view prefix : {"~~JUMPFILE ", "~~JUMPTRN ", "~~JUMPTXT "})
        if (ansiStartsWith(name, prefix))
            return true;
    return false;
}

bool drawsNotePicture(std::string_view name) {
    return !name.starts_with("~~") || isLinkTopicName(name);
}

NotePicture notePictureFor(bool link, bool open, bool sized) {
    // A link wins over the open and sized states.
    if (link)
        return NotePicture::link;
    if (open)
        return sized ? NotePicture::openSized : NotePicture::open;
    return sized ? NotePicture::sized : NotePicture::unopen;
}

const char* notePictureName(NotePicture picture) {
    switch (picture) {
    case NotePicture::unopen:
        return "UNOPEN_NOTE";
    case NotePicture::open:
        return "OPEN_NOTE";
    case NotePicture::sized:
        return "SIZED_NOTE";
    case NotePicture::openSized:
        return "OPENSIZED_NOTE";
    case NotePicture::link:
        return "LINK_NOTE";
    }
    return "UNOPEN_NOTE";
}

// For itemHeight 32, baseX 8 and baseY 16 the height is 32 - 3 = 29, the width 58 - 2 = 56 and the
// text offset 56 - 4 = 52.
NotePictureGeometry notePictureGeometry(int itemHeight, int baseX, int baseY) {
    NotePictureGeometry g;
    g.height = itemHeight - baseY * 3 / 16;
    g.width = 2 * g.height - baseX / 4;
    g.textOffset = g.width - baseX / 2;
    return g;
}

int lastVisibleItem(int top, int clientHeight, int itemHeight, int count) {
    if (count <= 0)
        return -1;
    // Only whole rows count: with top 10, a height of 100 and items of 32, 3 rows fit and the
    // result is 12.
    const int perPage = itemHeight > 0 ? clientHeight / itemHeight : 0;
    return std::min(top + perPage - 1, count - 1);
}

} // namespace tarn
