#pragma once
#include <QPixmap>

// The clock's own pictures of its four skin buttons, drawn in code, shown until the first
// press (and for good when no bitmap files are at hand).
enum class SkinPicture { Set, Mount, Min, Quit };

QPixmap BuiltInPicture(SkinPicture which);
// The picture's size in pixels: 27 x 20, 30 x 20, 17 x 20, 17 x 20.
QSize BuiltInPictureSize(SkinPicture which);
