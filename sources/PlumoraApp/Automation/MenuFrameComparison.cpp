#include "PlumoraApp/Automation/MenuFrameComparison.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plumora {

double menuFrameDelta(const QRectF& from, const QRectF& to)
{
    return std::max({std::abs(from.left() - to.left()), std::abs(from.top() - to.top()),
                     std::abs(from.right() - to.right()), std::abs(from.bottom() - to.bottom())});
}

bool menuFramesApproximatelyMatch(const QRectF& first, const QRectF& second, double tolerance)
{
    const std::array<double, 4> differences{
        std::abs(first.x() - second.x()), std::abs(first.y() - second.y()),
        std::abs(first.width() - second.width()), std::abs(first.height() - second.height())};
    // Written so that a NaN difference fails the test.
    return std::all_of(differences.begin(), differences.end(),
                       [tolerance](double difference) { return difference <= tolerance; });
}

} // namespace plumora
