#pragma once

#include <QPixmap>

/// The program's own pictures, drawn once with QPainter and cached.
namespace gui::pictures {

/// The 24 x 24 logo of the title bar: a trigram of three bars in a jade disc.
QPixmap logo();
/// The same logo `size` device-independent pixels square, drawn for a screen of `devicePixelRatio`.
QPixmap logo(int size, qreal devicePixelRatio);

/// The 600 x 400 welcome picture "wt" of the start page.
QPixmap welcome();

/// 100 x 100 coins: the inscribed face and the plain back of an old round coin with a square hole.
QPixmap coinFace();
QPixmap coinBack();

/// 60 x 5 line pictures by the number of coin backs (0..3): 0 old yin and 3 old yang alternate red and blue
/// (`blueFrame` picks the blue frame), 1 is a solid red bar, 2 a broken red bar.
QPixmap linePicture(int backs, bool blueFrame = false);

} // namespace gui::pictures
