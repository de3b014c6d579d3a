#include "PlumoraCore/Stage/DockPlatformGeometry.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <QSet>

#include <algorithm>

namespace plumora {

namespace {

constexpr double kMinimumThickness = 10;
constexpr double kDefaultTileSize = 48;
constexpr int kDefaultAppCount = 10;
constexpr int kDefaultOtherCount = 2;
constexpr int kDefaultRecentCount = 3;

struct TileCounts
{
    double tileSize = kDefaultTileSize;
    int apps = kDefaultAppCount;
    int others = kDefaultOtherCount;
    int recents = kDefaultRecentCount;
    const std::vector<std::optional<QString>>* appList = nullptr;
};

TileCounts countTiles(const std::optional<DockPreferences>& preferences)
{
    TileCounts counts;
    if (!preferences)
        return counts;
    if (preferences->tileSize && *preferences->tileSize > 0)
        counts.tileSize = *preferences->tileSize;
    if (preferences->persistentApps) {
        counts.apps = int(preferences->persistentApps->size());
        counts.appList = &*preferences->persistentApps;
    }
    counts.others = preferences->persistentOthersCount.value_or(kDefaultOtherCount);
    if (preferences->showRecentsDisabled)
        counts.recents = 0;
    else
        counts.recents = preferences->recentAppsCount.value_or(kDefaultRecentCount);
    return counts;
}

// Running applications the Dock adds beside its kept ones.
double extraRunningTiles(const TileCounts& counts, const QStringList& runningApplicationIDs)
{
    if (!counts.appList)
        return counts.apps > 4 ? 0.4 * counts.apps : 4;
    QSet<QString> kept;
    for (const auto& id : *counts.appList)
        if (id)
            kept.insert(*id);
    return double(std::count_if(runningApplicationIDs.begin(), runningApplicationIDs.end(),
                                [&kept](const QString& id) { return !kept.contains(id); }));
}

double separatorWidth(const TileCounts& counts)
{
    const int nonEmptyGroups = (counts.others != 0 ? 1 : 0) + (counts.recents != 0 ? 1 : 0);
    if (counts.apps > 0)
        return 12.0 * nonEmptyGroups;
    return nonEmptyGroups == 2 ? 12 : 0;
}

} // namespace

double DockPlatformGeometry::estimatedWidth(double screenWidth, const DockContents& contents)
{
    const TileCounts counts = countTiles(contents.preferences);
    const double tiles = counts.apps + counts.others + counts.recents +
                         extraRunningTiles(counts, contents.runningApplicationIDs);
    const double estimate = (counts.tileSize + 4) * tiles + separatorWidth(counts) + 32;
    return std::min(0.95 * screenWidth, std::max(0.35 * screenWidth, estimate));
}

std::optional<DockPlatformGeometry> DockPlatformGeometry::detect(double screenWidth, double dockThickness,
                                                                 const QSizeF& stageSize,
                                                                 const QSizeF& avatarSize,
                                                                 const DockContents& contents)
{
    if (!(dockThickness > kMinimumThickness))
        return std::nullopt;

    double left = 0;
    double right = 0;
    const auto& span = contents.measuredSpan;
    if (span && span->second > span->first) {
        left = std::clamp(span->first, 0.0, screenWidth);
        right = std::clamp(span->second, 0.0, screenWidth);
    } else {
        const double width = estimatedWidth(screenWidth, contents);
        left = (screenWidth - width) / 2;
        right = left + width;
    }

    const double halfAvatar = avatarSize.width() / 2;
    const double leading = DesktopStageMath::progress(left + halfAvatar, stageSize, avatarSize);
    const double trailing = DesktopStageMath::progress(right - halfAvatar, stageSize, avatarSize);
    if (!(trailing > leading + 0.05))
        return std::nullopt;
    return DockPlatformGeometry{dockThickness, leading, trailing};
}

} // namespace plumora
