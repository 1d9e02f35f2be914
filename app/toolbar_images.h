#pragma once

#include <QImage>
#include <QPalette>
#include <QPixmap>

// The toolbar's image strip: 34 pictures of 16 x 15 pixels side by side (image k at
// x = 16k), drawn in code for this program in the strip colours black, dark grey,
// light grey, white, blue and magenta (and a few others that are kept as they are).
// Before use the strip colours are mapped to the palette's button colours.
namespace tarn {

inline constexpr int toolbarImageWidth = 16;
inline constexpr int toolbarImageHeight = 15;

// The strip in its own colours at the scale (1 or 2 pixels per pixel, or more).
QImage drawToolbarStrip(int scale);
// The strip with black made the button text colour, dark grey the button shadow, light
// grey the button face, white the button highlight, blue the selection highlight and
// magenta the window colour.
QImage mapToolbarColours(const QImage& strip, const QPalette& palette);
// Image k of a mapped strip as a pixmap whose pixel ratio is the strip's scale.
QPixmap toolbarImage(const QImage& mappedStrip, int image);
// The disabled look of an image of the strip in its own colours: its pixels that are
// neither light grey nor white (nor magenta) embossed in the highlight colour one
// pixel down and right, then in the shadow colour in place, on the button face; its
// pixel ratio is the strip's scale.
QPixmap embossedToolbarImage(const QImage& strip, int image, const QPalette& palette);

} // namespace tarn
