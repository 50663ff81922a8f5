#include "platform/twips.h"

#include <cmath>

namespace velm {

int twips(int t)
{
    return int(std::lround(double(t) / kTwipsPerPixel));
}

QPoint twipsPoint(int x, int y)
{
    return {twips(x), twips(y)};
}

QRect twipsRect(int x, int y, int width, int height)
{
    return {twips(x), twips(y), twips(width), twips(height)};
}

} // namespace velm
