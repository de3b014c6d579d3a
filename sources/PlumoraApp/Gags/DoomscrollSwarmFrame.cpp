#include "PlumoraApp/Gags/DoomscrollSwarmFrame.h"

#include "PlumoraCore/Stage/DesktopStageMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::DoomscrollSwarmFrame {

Placement placement(const Member& member, QSizeF stageSize, QSizeF avatarSize,
                    const std::optional<QString>& packID)
{
    Placement placed;
    placed.size = avatarSize * member.scale;
    const double x = DesktopStageMath::originX(member.floorFraction, stageSize, placed.size);
    placed.exitTravel =
        member.entersFromLeft ? stageSize.width() - x + placed.size.width() : -(x + placed.size.width());
    const double lift = std::max(0.0, stageSize.height() - placed.size.height()) * member.levelFraction;
    placed.origin = {x, DesktopStageMath::avatarOriginY(stageSize, placed.size, lift, packID)};
    return placed;
}

double maxExitTravel(const std::vector<Placement>& placements)
{
    double longest = 0;
    for (const Placement& placed : placements)
        longest = std::max(longest, std::abs(placed.exitTravel));
    return longest;
}

double exitStart(const std::vector<Member>& members)
{
    return DoomscrollSwarmCasting::lastEntrance(members) + hold;
}

Pose pose(const Member& member, const Placement& placement, QSizeF stageSize, double elapsed,
          double exitStartSeconds, double maxExitTravel, bool hasExitClip)
{
    const double t = elapsed - member.entryDelay;
    if (t < 0)
        return {};
    const double startX = member.entersFromLeft ? -placement.size.width() : stageSize.width();
    const double toPlace = startX - placement.origin.x();
    double dx = 0;
    double dy = 0;
    if (member.entryStyle == Member::EntryStyle::walk) {
        dx = toPlace * (1 - std::min(1.0, t / walkEntrance));
    } else {
        const double p = std::min(1.0, t / backflipEntrance);
        const double e = (2 - p) * p;
        dx = toPlace * (1 - e);
        dy = -backflipArc * placement.size.height() * std::sin(std::numbers::pi * e);
    }
    double ex = 0;
    const double u = elapsed - exitStartSeconds - member.exitDelay;
    if (u > 0) {
        const double speed = maxExitTravel > 0 ? maxExitTravel / exitTravelTime : 0;
        ex = std::copysign(std::min(std::abs(placement.exitTravel), speed * u), placement.exitTravel);
    }
    return {true, placement.origin + QPointF(dx + ex, dy), u > 0 && hasExitClip};
}

int idleCycleRepeats(const QStringList& cycle, const QHash<QString, double>& clipDurations)
{
    double length = 0;
    for (const QString& clip : cycle)
        length += clipDurations.value(clip, 0);
    if (length <= 0)
        return 1;
    return std::clamp(int(std::ceil(idleCycleFill / length)), 1, mostIdleCycleRepeats);
}

NativeSpinePlayback playback(const Member& member, const QHash<QString, double>& clipDurations)
{
    const bool walker = member.entryStyle == Member::EntryStyle::walk;
    NativeSpineTrackPlayback track;
    track.trackIndex = 0;
    track.animationName = member.introClip;
    track.loops = walker;
    track.timeScale = 1;
    std::vector<std::pair<QString, bool>> queue;
    for (const QString& clip : member.preLoopClips)
        queue.emplace_back(clip, false);
    if (!member.idleCycle.isEmpty()) {
        const int repeats = idleCycleRepeats(member.idleCycle, clipDurations);
        for (int round = 0; round < repeats; ++round)
            for (const QString& clip : member.idleCycle)
                queue.emplace_back(clip, false);
        queue.emplace_back(member.idleCycle.front(), true);
    } else {
        queue.emplace_back(member.loopClip, true);
    }
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const double delay =
            i == 0 ? (walker ? walkEntrance : 0.0) : clipDurations.value(queue[i - 1].first, 0);
        track.queued.push_back({queue[i].first, queue[i].second, float(delay)});
    }
    return NativeSpinePlayback{{std::move(track)}};
}

} // namespace plumora::DoomscrollSwarmFrame
