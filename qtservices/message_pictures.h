#pragma once

#include <QPixmap>

namespace tarn {

// The pictures of the message dialogs, drawn at size x size pixels: the error (903),
// information (904) and question (902) pictures. Other ids give an empty pixmap.
QPixmap messagePicture(int pictureId, int size);

} // namespace tarn
