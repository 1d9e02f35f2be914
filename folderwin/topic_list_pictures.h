#pragma once

#include <QCursor>
#include <QPixmap>
#include <string_view>

// The note pictures (UNOPEN_NOTE, OPEN_NOTE, SIZED_NOTE, OPENSIZED_NOTE, LINK_NOTE) and
// the drag cursors (LINK_CURSOR, NOTE_CURSOR, MULTNOTE_CURSOR, NOTP_CURSOR,
// MULTNOTP_CURSOR) of the topic lists, drawn by the program. They are shared: made when
// the first topic list takes them and dropped when the last one lets them go.
namespace tarn {

class TopicListPictures {
public:
    // Each topic list takes the pictures while it lives.
    static void acquire();
    static void release();
    static bool loaded();

    // By resource name; an empty pixmap (the arrow cursor) for an unknown name or while
    // no list holds the pictures.
    static QPixmap picture(std::string_view name);
    static QCursor cursor(std::string_view name);
};

} // namespace tarn
