// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Places and sizes are given in twips, 1/1440 inch; Qt works in device
// independent pixels of 1/96 inch, so 15 twips make one pixel at the scale
// the windows were drawn for (1024×768). On larger screens every place, size
// and font takes one display scale, chosen at start.
#include <QRect>

namespace velm {

constexpr int kTwipsPerPixel = 15;

// The factor every twips place and every font size takes; 1 by default.
void setDisplayScale(double scale);
double displayScale();

int twips(int t);
QPoint twipsPoint(int x, int y);
QRect twipsRect(int x, int y, int width, int height);
// A length measured in pixels at the display scale, back in twips.
int pixelsToTwips(int pixels);

// The display scale for a screen of that size in device independent pixels
// (the desktop's own scale already applied): the main panel keeps the share
// of the width it had on 1024×768, in steps of a quarter, and the tallest
// window still fits the height. A scale set in velm.ini (above 0) wins.
double chooseDisplayScale(QSize screen, double fixed = 0);

} // namespace velm
