// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/twips.h"

#include <algorithm>
#include <cmath>

namespace velm {
namespace {

// The process-wide factor read by every conversion below.
double echelle = 1;

// The tallest window, title and frame included, in pixels at scale 1.
constexpr double kHauteurUtile = 500;

} // namespace

void setDisplayScale(double scale)
{
    echelle = scale;
}

double displayScale()
{
    return echelle;
}

int twips(int t)
{
    // At scale 1.5, 1440 twips give 1440 × 1.5 / 15 = 144 pixels; lround rounds halves away from
    // zero.
    return int(std::lround(double(t) * echelle / kTwipsPerPixel));
}

QPoint twipsPoint(int x, int y)
{
    return {twips(x), twips(y)};
}

QRect twipsRect(int x, int y, int width, int height)
{
    return {twips(x), twips(y), twips(width), twips(height)};
}

int pixelsToTwips(int pixels)
{
    // The inverse of twips(): 144 pixels at scale 1.5 give 144 × 15 / 1.5 = 1440 twips.
    return int(std::lround(double(pixels) * kTwipsPerPixel / echelle));
}

double chooseDisplayScale(QSize screen, double fixed)
{
    if (fixed > 0)
        return fixed;
    // For 1920×1080: min(1.875, 2.16) = 1.875, then floor(7.5) / 4 = 1.75. The result is never
    // below 0.25.
    const double juste = std::min(screen.width() / 1024.0, screen.height() / kHauteurUtile);
    return std::max(0.25, std::floor(juste * 4) / 4);
}

} // namespace velm
