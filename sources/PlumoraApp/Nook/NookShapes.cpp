#include "PlumoraApp/Nook/NookShapes.h"

#include "PlumoraApp/Nook/NookMaskOutline.h"

#include <algorithm>

namespace plumora {

QString NookShapes::notchMask(double width, double height, double insetAmount, double topRadius,
                              double bottomRadius)
{
    return NookMaskOutline::make({0, 0, width, height}, insetAmount, topRadius, bottomRadius).svgPath();
}

QString NookShapes::roundedRect(double x, double y, double width, double height, double radius)
{
    const double r = std::clamp(radius, 0.0, std::min(width, height) / 2);
    const auto n = [](double value) { return QString::number(value, 'f', 3); };
    return QStringLiteral("M %1 %2 L %3 %2 A %4 %4 0 0 1 %5 %6 L %5 %7 A %4 %4 0 0 1 %3 %8 L %1 %8 "
                          "A %4 %4 0 0 1 %9 %7 L %9 %6 A %4 %4 0 0 1 %1 %2 Z")
        .arg(n(x + r), n(y), n(x + width - r), n(r), n(x + width), n(y + r), n(y + height - r), n(y + height),
             n(x));
}

} // namespace plumora
