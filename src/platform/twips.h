#pragma once
// Places and sizes are given in twips, 1/1440 inch; Qt works in device
// independent pixels of 1/96 inch, so 15 twips make one pixel.
#include <QRect>

namespace velm {

constexpr int kTwipsPerPixel = 15;

int twips(int t);
QPoint twipsPoint(int x, int y);
QRect twipsRect(int x, int y, int width, int height);

} // namespace velm
