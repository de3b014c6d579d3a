#include "PlumoraApp/Rendering/Draw/NativeSpineFigureBoxes.h"

#include <algorithm>
#include <cstdint>

namespace plumora {

namespace {

std::int64_t area(const QRect& rect)
{
    return std::int64_t(rect.width()) * rect.height();
}

// A request costs about as much as this many pixels more in one: small boxes join freely.
constexpr std::int64_t kPixelsARequestIsWorth = 64;
// Joining weighs every pair against every other box: past this many boxes (a large figure's
// frame changing everywhere) it would cost more than the requests it spares, and they go as
// they are.
constexpr std::size_t kMostBoxesJoined = 32;

bool worthJoining(const QRect& a, const QRect& b, const QRect& around)
{
    const std::int64_t pixels = area(a) + area(b);
    return area(around) - pixels <= pixels / 4 + kPixelsARequestIsWorth;
}

} // namespace

void nativeSpineAppendOutside(const QRect& rect, const QRect& hole, std::vector<QRect>& out)
{
    const QRect cut = rect.intersected(hole);
    if (cut.isEmpty()) {
        if (!rect.isEmpty())
            out.push_back(rect);
        return;
    }
    // Whole rows above and below the hole, the rest of its rows either side of it.
    if (cut.top() > rect.top())
        out.emplace_back(QPoint(rect.left(), rect.top()), QPoint(rect.right(), cut.top() - 1));
    if (cut.bottom() < rect.bottom())
        out.emplace_back(QPoint(rect.left(), cut.bottom() + 1), QPoint(rect.right(), rect.bottom()));
    if (cut.left() > rect.left())
        out.emplace_back(QPoint(rect.left(), cut.top()), QPoint(cut.left() - 1, cut.bottom()));
    if (cut.right() < rect.right())
        out.emplace_back(QPoint(cut.right() + 1, cut.top()), QPoint(rect.right(), cut.bottom()));
}

std::vector<QRect> nativeSpineJoinedBoxes(std::span<const QRect> boxes)
{
    std::vector<QRect> joined;
    joined.reserve(boxes.size());
    for (const QRect& box : boxes)
        if (!box.isEmpty())
            joined.push_back(box);
    if (joined.size() > kMostBoxesJoined)
        return joined;
    // Joined boxes may join again (the rows of a change, once each row's boxes are one): passes
    // until one joins nothing. A pass tries the latest boxes first, the likeliest neighbours.
    for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 1; i < joined.size(); ++i) {
            for (std::size_t j = i; j-- > 0;) {
                const QRect around = joined[i].united(joined[j]);
                if (!worthJoining(joined[i], joined[j], around))
                    continue;
                const bool reachesAnother =
                    std::any_of(joined.begin(), joined.end(), [&](const QRect& other) {
                        return &other != &joined[i] && &other != &joined[j] && other.intersects(around);
                    });
                if (reachesAnother)
                    continue;
                joined[j] = around;
                joined.erase(joined.begin() + std::ptrdiff_t(i));
                --i;
                any = true;
                break;
            }
        }
    }
    return joined;
}

} // namespace plumora
