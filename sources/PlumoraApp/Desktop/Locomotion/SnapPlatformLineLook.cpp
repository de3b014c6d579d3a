#include "PlumoraApp/Desktop/Locomotion/SnapPlatformLineLook.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <cmath>

namespace plumora::SnapPlatformLineLook {

void recordPreviewChange(ActivenessChanges& changes, const std::optional<QString>& previous,
                         const std::optional<QString>& next, double now)
{
    if (previous && previous != next)
        changes[*previous] = now;
    if (next && next != previous)
        changes[*next] = now;
    for (auto it = changes.begin(); it != changes.end();) {
        if (it.value() > now - activenessMemorySeconds)
            ++it;
        else
            it = changes.erase(it);
    }
}

std::vector<Line> lines(const std::vector<WalkablePlatform>& platforms,
                        const std::optional<QString>& activeID, const ActivenessChanges& changes, double time,
                        const QSizeF& stageSize, const QSizeF& avatarSize)
{
    // Where the feet of a figure standing on the floor are; a platform lies its height above.
    const double floorLine = DesktopStageMath::floorOriginY(stageSize, avatarSize) + avatarSize.height();
    std::vector<Line> result;
    for (const auto& platform : platforms) {
        const bool active = platform.id == activeID;
        const auto changed = changes.constFind(platform.id);
        const double fade = changed == changes.constEnd() ? 1.0 : std::min(1.0, (time - changed.value()) * 4);
        const double x0 = DesktopStageMath::originX(platform.leadingEdgeProgress, stageSize, avatarSize);
        const double width = DesktopStageMath::originX(platform.trailingEdgeProgress, stageSize, avatarSize) +
                             avatarSize.width() - x0;
        if (!(width > minimumWidth))
            continue;
        // A run-stable hash keeps each line's pulse and glints steady.
        const auto h = std::int64_t(qHash(platform.id));
        const double pulse = (std::sin(double(std::abs(h % 360)) + 0.9 * time) + 1) * 0.5 * 0.25;
        const double a = double(std::abs(h % 1000)) / 1000.0;
        const double b = double(std::abs((h >> 7) % 1000)) / 1000.0;
        const double g1 = std::fmod(a * width + 55 * time, width);
        const double g2 = std::fmod(b * width + 95 * time, width);
        result.push_back({platform.id,
                          x0,
                          width,
                          floorLine - platform.height,
                          active ? fade : 1 - fade,
                          pulse,
                          {g1 / width, g2 / width}});
    }
    return result;
}

double brightness(double activeFraction, double pulseGain)
{
    return std::clamp((1 - 0.5 * activeFraction) * pulseGain + (0.45 * activeFraction + 0.5), 0.0, 1.0);
}

} // namespace plumora::SnapPlatformLineLook
