#include "app/toolbar_images.h"

#include "resources/toolbar_slots.h"

#include <QPainter>
#include <QPolygon>
#include <functional>
#include <initializer_list>

namespace tarn {
namespace {

// The strip colours that are mapped to the palette.
constexpr QRgb black = 0xFF000000;
constexpr QRgb darkGrey = 0xFF808080;
constexpr QRgb lightGrey = 0xFFC0C0C0;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb magenta = 0xFFFF00FF;
// Colours kept as they are.
constexpr QRgb yellow = 0xFFFFFF00;
constexpr QRgb darkYellow = 0xFF808000;
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb darkRed = 0xFF800000;
constexpr QRgb green = 0xFF008000;
constexpr QRgb navy = 0xFF000080;
constexpr QRgb teal = 0xFF008080;

// Draws on one image of the strip in its 16 x 15 grid; every shape lies on whole grid
// cells, so the picture stays sharp at any whole scale.
class Cells {
public:
    Cells(QPainter& painter, int image) : p(painter), left(image * toolbarImageWidth) {}

    void fill(int x, int y, int w, int h, QRgb colour) {
        p.fillRect(left + x, y, w, h, QColor::fromRgba(colour));
    }
    void dot(int x, int y, QRgb colour) { fill(x, y, 1, 1, colour); }
    void hline(int x, int y, int w, QRgb colour) { fill(x, y, w, 1, colour); }
    void vline(int x, int y, int h, QRgb colour) { fill(x, y, 1, h, colour); }
    // An outlined box filled inside.
    void box(int x, int y, int w, int h, QRgb outline, QRgb inside) {
        fill(x, y, w, h, outline);
        if (w > 2 && h > 2)
            fill(x + 1, y + 1, w - 2, h - 2, inside);
    }
    // A filled polygon through cell corners.
    void polygon(std::initializer_list<QPoint> corners, QRgb colour) {
        QPolygon shape;
        for (QPoint corner : corners)
            shape << corner + QPoint(left, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(colour));
        p.drawPolygon(shape);
    }

    // A sheet of paper with its corner folded, lines of text when asked.
    void page(int x, int y, int w, int h, bool lines = false) {
        box(x, y, w, h, black, white);
        for (int i = 0; i < 3; ++i)
            dot(x + w - 4 + i, y + i, lightGrey);
        fill(x + w - 3, y, 3, 1, lightGrey);
        fill(x + w - 2, y + 1, 2, 1, lightGrey);
        dot(x + w - 1, y + 2, lightGrey);
        vline(x + w - 4, y, 4, black);
        hline(x + w - 4, y + 3, 4, black);
        dot(x + w - 3, y + 1, black);
        dot(x + w - 2, y + 2, black);
        if (lines)
            for (int line = y + 5; line < y + h - 2; line += 2)
                hline(x + 2, line, w - 4, darkGrey);
    }
    // A closed folder.
    void folder(int x, int y, int w, int h) {
        fill(x + 1, y, 5, 2, darkYellow);
        box(x, y + 1, w, h - 1, black, yellow);
        hline(x + 1, y + 2, w - 2, white);
        dot(x + 1, y, black);
        hline(x + 2, y, 4, black);
    }
    // A folder lying open.
    void openFolder(int x, int y) {
        fill(x, y + 1, 5, 1, black);
        box(x, y + 2, 12, 10, black, darkYellow);
        polygon({{x + 2, y + 6}, {x + 15, y + 6}, {x + 12, y + 12}, {x, y + 12}}, black);
        polygon({{x + 3, y + 7}, {x + 14, y + 7}, {x + 11, y + 11}, {x + 1, y + 11}}, yellow);
    }
    // A floppy disk.
    void disk(int x, int y, QRgb body) {
        box(x, y, 13, 13, black, body);
        box(x + 2, y, 9, 6, black, white);
        hline(x + 3, y + 2, 7, darkGrey);
        box(x + 3, y + 8, 7, 5, black, lightGrey);
        vline(x + 7, y + 9, 3, black);
    }
    // A magnifying glass, its lens at x, y.
    void lens(int x, int y) {
        box(x + 1, y, 5, 7, black, white);
        box(x, y + 1, 7, 5, black, white);
        fill(x + 1, y + 1, 5, 5, white);
        fill(x + 1, y + 1, 1, 1, black);
        fill(x + 5, y + 1, 1, 1, black);
        fill(x + 1, y + 5, 1, 1, black);
        fill(x + 5, y + 5, 1, 1, black);
        fill(x + 2, y + 2, 2, 1, teal);
        dot(x + 2, y + 3, teal);
        for (int i = 0; i < 4; ++i)
            fill(x + 5 + i, y + 5 + i, 2, 2, darkRed);
    }
    // Arrows: solid triangles with a shaft.
    void arrowRight(int x, int y, int length, QRgb colour) {
        fill(x, y - 1, length - 3, 3, colour);
        polygon({{x + length - 4, y - 4}, {x + length, y}, {x + length - 3, y + 4}}, colour);
    }
    void arrowLeft(int x, int y, int length, QRgb colour) {
        fill(x + 3, y - 1, length - 3, 3, colour);
        polygon({{x + 4, y - 4}, {x, y}, {x + 3, y + 4}}, colour);
    }
    void arrowUp(int x, int y, int length, QRgb colour) {
        fill(x - 1, y + 3, 3, length - 3, colour);
        polygon({{x - 4, y + 4}, {x, y}, {x + 1, y}, {x + 5, y + 4}}, colour);
    }
    void cross(int x, int y, QRgb colour) {
        for (int i = 0; i < 6; ++i) {
            fill(x + i, y + i, 2, 1, colour);
            fill(x + 5 - i, y + i, 2, 1, colour);
        }
    }
    void check(int x, int y, QRgb colour) {
        for (int i = 0; i < 3; ++i)
            fill(x + i, y + 2 + i, 1, 2, colour);
        for (int i = 0; i < 5; ++i)
            fill(x + 3 + i, y + 3 - i, 1, 2, colour);
    }
    void star(int x, int y, QRgb colour) {
        vline(x + 2, y, 5, colour);
        hline(x, y + 2, 5, colour);
        dot(x + 1, y + 1, colour);
        dot(x + 3, y + 1, colour);
        dot(x + 1, y + 3, colour);
        dot(x + 3, y + 3, colour);
    }
    // A few lines of a list, the one at highlight marked.
    void list(int x, int y, int w, int rows, int highlight = -1) {
        box(x, y, w, rows * 2 + 3, black, white);
        for (int row = 0; row < rows; ++row) {
            if (row == highlight)
                fill(x + 1, y + 1 + row * 2, w - 2, 3, blue);
            hline(x + 2, y + 2 + row * 2, w - 4 - (row % 2) * 2, row == highlight ? white : black);
        }
    }

private:
    QPainter& p;
    int left;
};

using Picture = std::function<void(Cells&)>;

// The pictures in strip order.
const Picture pictures[toolbarImageCount] = {
    // 0 a new topic: a page with a star
    [](Cells& c) {
        c.page(4, 1, 10, 14, true);
        c.star(0, 0, blue);
    },
    // 1 open a folder
    [](Cells& c) {
        c.openFolder(0, 2);
        c.arrowUp(12, 0, 5, green);
    },
    // 2 save the folder: a disk
    [](Cells& c) { c.disk(1, 1, navy); },
    // 3 cut: scissors
    [](Cells& c) {
        for (int i = 0; i < 6; ++i) {
            c.dot(4 + i, 1 + i, black);
            c.dot(11 - i, 1 + i, black);
        }
        c.dot(7, 7, darkGrey);
        c.dot(8, 7, darkGrey);
        c.box(2, 8, 5, 5, navy, lightGrey);
        c.box(9, 8, 5, 5, navy, lightGrey);
        c.dot(6, 7, navy);
        c.dot(9, 7, navy);
    },
    // 4 copy: two pages
    [](Cells& c) {
        c.page(1, 0, 9, 11, true);
        c.page(6, 4, 9, 11, true);
    },
    // 5 paste: a clipboard with a page
    [](Cells& c) {
        c.box(1, 2, 10, 12, black, darkYellow);
        c.box(4, 0, 4, 4, black, darkGrey);
        c.page(6, 5, 9, 10, true);
    },
    // 6 a new folder: a folder with a star
    [](Cells& c) {
        c.folder(1, 4, 14, 11);
        c.star(11, 0, blue);
    },
    // 7 save all: disks stacked
    [](Cells& c) {
        c.disk(3, 0, darkGrey);
        c.disk(0, 2, navy);
    },
    // 8 import: an arrow into a page
    [](Cells& c) {
        c.page(6, 1, 10, 14, true);
        c.arrowRight(0, 8, 9, green);
    },
    // 9 export: an arrow out of a page
    [](Cells& c) {
        c.page(0, 1, 10, 14, true);
        c.arrowRight(7, 8, 9, darkRed);
    },
    // 10 the folder in the viewer: a folder under a lens
    [](Cells& c) {
        c.folder(0, 3, 12, 10);
        c.lens(7, 0);
    },
    // 11 help: a book with a question mark
    [](Cells& c) {
        c.box(2, 1, 12, 14, black, teal);
        c.vline(4, 2, 12, navy);
        c.hline(8, 4, 3, yellow);
        c.vline(11, 5, 2, yellow);
        c.hline(9, 7, 2, yellow);
        c.vline(9, 8, 2, yellow);
        c.dot(9, 11, yellow);
    },
    // 12 find: a lens
    [](Cells& c) { c.lens(2, 2); },
    // 13 find next: a lens and an arrow
    [](Cells& c) {
        c.lens(0, 0);
        c.arrowRight(8, 11, 8, blue);
    },
    // 14 options of this folder: a folder with a check mark
    [](Cells& c) {
        c.folder(0, 4, 12, 10);
        c.check(7, 3, green);
    },
    // 15 save the text file: a disk with a page
    [](Cells& c) {
        c.disk(0, 2, darkRed);
        c.page(9, 0, 7, 9);
    },
    // 16 exit: an open door with an arrow
    [](Cells& c) {
        c.box(2, 0, 8, 15, black, darkGrey);
        c.polygon({{3, 1}, {7, 3}, {7, 15}, {3, 14}}, darkYellow);
        c.dot(6, 8, yellow);
        c.arrowRight(8, 7, 8, darkRed);
    },
    // 17 a new text file: a page of lines with a star
    [](Cells& c) {
        c.page(4, 1, 11, 14, true);
        c.star(0, 0, red);
    },
    // 18 open a text file: a page with an arrow
    [](Cells& c) {
        c.page(1, 1, 10, 14, true);
        c.arrowUp(13, 0, 8, green);
    },
    // 19 replace: a lens over a pencil
    [](Cells& c) {
        c.lens(0, 0);
        for (int i = 0; i < 5; ++i)
            c.fill(9 + i, 13 - i, 2, 2, darkYellow);
        c.dot(8, 14, black);
        c.fill(14, 7, 2, 2, red);
    },
    // 20 print: a printer with paper
    [](Cells& c) {
        c.page(4, 0, 8, 6);
        c.box(0, 5, 16, 7, black, lightGrey);
        c.hline(1, 6, 14, white);
        c.dot(12, 8, green);
        c.box(2, 11, 12, 4, black, darkGrey);
    },
    // 21 import whole text files: pages with an arrow
    [](Cells& c) {
        c.page(8, 0, 8, 10);
        c.page(5, 4, 8, 11, true);
        c.arrowRight(0, 9, 7, green);
    },
    // 22 options of the whole desktop: a screen with a check mark
    [](Cells& c) {
        c.box(0, 0, 16, 12, black, darkGrey);
        c.fill(2, 2, 12, 8, teal);
        c.fill(5, 12, 6, 1, black);
        c.hline(3, 14, 10, black);
        c.check(4, 3, white);
    },
    // 23 close the folder: a folder with a cross
    [](Cells& c) {
        c.folder(0, 2, 13, 11);
        c.cross(9, 8, red);
    },
    // 24 check spelling: letters with a check mark
    [](Cells& c) {
        c.vline(0, 2, 5, black);
        c.vline(3, 2, 5, black);
        c.hline(1, 1, 2, black);
        c.hline(1, 4, 2, black);
        c.vline(5, 1, 6, black);
        c.hline(6, 1, 2, black);
        c.hline(6, 4, 2, black);
        c.hline(6, 6, 2, black);
        c.vline(8, 2, 2, black);
        c.vline(8, 5, 1, black);
        c.vline(10, 2, 4, black);
        c.hline(11, 1, 3, black);
        c.hline(11, 6, 3, black);
        c.check(6, 8, blue);
    },
    // 25 next topic: a page and an arrow to the right
    [](Cells& c) {
        c.page(0, 0, 9, 12, true);
        c.arrowRight(6, 10, 10, blue);
    },
    // 26 previous topic: a page and an arrow to the left
    [](Cells& c) {
        c.page(7, 0, 9, 12, true);
        c.arrowLeft(0, 10, 10, blue);
    },
    // 27 go back on the jump chain: an arrow turning back
    [](Cells& c) {
        c.fill(4, 2, 8, 3, green);
        c.fill(11, 3, 3, 8, green);
        c.fill(8, 9, 5, 3, green);
        c.dot(12, 2, green);
        c.polygon({{5, 0}, {0, 4}, {5, 8}}, green);
    },
    // 28 a help topic: a page with a question mark
    [](Cells& c) {
        c.page(2, 0, 12, 15);
        c.hline(6, 4, 3, blue);
        c.vline(9, 5, 2, blue);
        c.hline(7, 7, 2, blue);
        c.vline(7, 8, 2, blue);
        c.dot(7, 11, blue);
    },
    // 29 a jump: two links of a chain
    [](Cells& c) {
        c.box(0, 4, 8, 6, black, lightGrey);
        c.fill(2, 6, 4, 2, lightGrey);
        c.box(6, 5, 8, 6, navy, lightGrey);
        c.fill(8, 7, 4, 2, lightGrey);
        c.hline(4, 7, 6, black);
    },
    // 30 locate this topic in the parent folder: a list with its line marked and an arrow
    [](Cells& c) {
        c.list(0, 3, 11, 5, 2);
        c.arrowUp(13, 0, 10, green);
    },
    // 31 select the topics containing a text: a list under a lens
    [](Cells& c) {
        c.list(0, 0, 10, 6, 1);
        c.lens(7, 6);
    },
    // 32 close all topics: pages with a cross
    [](Cells& c) {
        c.page(0, 0, 9, 11);
        c.page(4, 3, 9, 11, true);
        c.cross(9, 8, red);
    },
    // 33 go to the parent folder: an arrow up out of a list
    [](Cells& c) {
        c.list(3, 6, 13, 4);
        c.arrowUp(5, 0, 9, green);
    },
};

QRgb mapped(QRgb colour, const QPalette& palette) {
    switch (colour) {
    case black:
        return palette.color(QPalette::ButtonText).rgba();
    case darkGrey:
        return palette.color(QPalette::Dark).rgba();
    case lightGrey:
        return palette.color(QPalette::Button).rgba();
    case white:
        return palette.color(QPalette::Light).rgba();
    case blue:
        return palette.color(QPalette::Highlight).rgba();
    case magenta:
        return palette.color(QPalette::Base).rgba();
    default:
        return colour;
    }
}

QImage imageOf(const QImage& strip, int image) {
    const int scale = strip.height() / toolbarImageHeight;
    return strip.copy(image * toolbarImageWidth * scale, 0, toolbarImageWidth * scale,
                      toolbarImageHeight * scale);
}

// An image of a strip drawn at some scale (whole device pixels per strip pixel) as a
// pixmap of that pixel ratio: it is shown without smoothing.
QPixmap pixmapFor(QImage image) {
    const int scale = image.height() / toolbarImageHeight;
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QImage drawToolbarStrip(int scale) {
    scale = qMax(1, scale);
    QImage strip(toolbarImageWidth * toolbarImageCount * scale, toolbarImageHeight * scale,
                 QImage::Format_ARGB32);
    strip.fill(QColor::fromRgba(lightGrey));
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale, scale);
    for (int image = 0; image < toolbarImageCount; ++image) {
        Cells cells(painter, image);
        pictures[image](cells);
    }
    return strip;
}

QImage mapToolbarColours(const QImage& strip, const QPalette& palette) {
    QImage result = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = mapped(line[x], palette);
    }
    return result;
}

QPixmap toolbarImage(const QImage& mappedStrip, int image) {
    return pixmapFor(imageOf(mappedStrip, image));
}

QPixmap embossedToolbarImage(const QImage& strip, int image, const QPalette& palette) {
    const QImage source = imageOf(strip, image).convertToFormat(QImage::Format_ARGB32);
    const int scale = qMax(1, source.height() / toolbarImageHeight);
    QImage result(source.size(), QImage::Format_ARGB32);
    result.fill(palette.color(QPalette::Button));
    const QRgb highlight = palette.color(QPalette::Light).rgba();
    const QRgb shadow = palette.color(QPalette::Dark).rgba();
    auto drawn = [&source](int x, int y) {
        const QRgb colour = source.pixel(x, y);
        return colour != lightGrey && colour != white && colour != magenta;
    };
    // The highlight one strip pixel down and right, then the shadow in place.
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (drawn(x, y) && x + scale < source.width() && y + scale < source.height())
                result.setPixel(x + scale, y + scale, highlight);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (drawn(x, y))
                result.setPixel(x, y, shadow);
    return pixmapFor(std::move(result));
}

} // namespace tarn
