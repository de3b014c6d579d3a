#pragma once

#include "PlumoraApp/Gags/DoomscrollSwarmCasting.h"
#include "PlumoraApp/Rendering/SceneValues.h"

#include <QHash>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace plumora {

// Where the swarm's clones stand and how they move: their places once in place, their
// entrance arcs and walks, their runs off the stage, and what each plays on arrival. Pure
// functions of the cast, the stage and the time since the entrances began.
namespace DoomscrollSwarmFrame {

using Member = DoomscrollSwarmCasting::Member;

inline constexpr double walkEntrance = 2.4;
inline constexpr double backflipEntrance = 0.9;
inline constexpr double backflipArc = 0.45;
inline constexpr double hold = 11;
inline constexpr double exitTravelTime = 2.6;
inline constexpr double idleCycleFill = 24;
inline constexpr int mostIdleCycleRepeats = 10;

// A member's place once it stands in its spot.
struct Placement
{
    QSizeF size;
    // The frame's top-left corner in stage coordinates, y down.
    QPointF origin;
    // From its place to fully off screen on the side it runs to; positive to the right.
    double exitTravel = 0;

    bool operator==(const Placement&) const = default;
};

// One member at one instant.
struct Pose
{
    bool visible = false;
    QPointF origin;
    // It plays the run's exit clip instead of its own playback.
    bool runningOff = false;

    bool operator==(const Pose&) const = default;
};

Placement placement(const Member& member, QSizeF stageSize, QSizeF avatarSize,
                    const std::optional<QString>& packID);
// The longest exit distance of the placed members, in points.
double maxExitTravel(const std::vector<Placement>& placements);
// Seconds from the entrance start to the exit start.
double exitStart(const std::vector<Member>& members);
// `elapsed` seconds after the entrances began; `hasExitClip` says whether a running member
// switches to the exit clip.
Pose pose(const Member& member, const Placement& placement, QSizeF stageSize, double elapsed,
          double exitStartSeconds, double maxExitTravel, bool hasExitClip);
// The entrance then the pre-loop clips, the idle cycle filling about 24 s (or the loop), each
// queued clip delayed by the one before it; durations missing count 0.
NativeSpinePlayback playback(const Member& member, const QHash<QString, double>& clipDurations);
// How often the idle cycle is queued for clips of these measured durations.
int idleCycleRepeats(const QStringList& cycle, const QHash<QString, double>& clipDurations);

} // namespace DoomscrollSwarmFrame

} // namespace plumora
