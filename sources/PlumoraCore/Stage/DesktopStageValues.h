#pragma once

#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace plumora {

// One timed move of the figure along the stage floor; the render tick turns it into the figure's
// progress. Progress is a share of the floor's walkable width, outside 0...1 off the visible floor.
struct DesktopMotionSegment
{
    double startProgress = 0;
    double endProgress = 0;
    QDateTime startDate;
    // Seconds.
    double duration = 0;

    // The progress at `at`: the start until `startDate`, the end from `startDate + duration` on,
    // and in between the start moved by `ease` of the elapsed share (locomotion's ease).
    double progress(const QDateTime& at, const std::function<double(double)>& ease) const;
};

// The sideways direction the user moves the held companion in.
enum class DesktopPickupHoldDirection { neutral, left, right };

// The phase of a petting gesture; `idle` when nobody pets.
enum class DesktopPattingPhase { idle, intro, sustain, outro };

// Why a rest is queued.
enum class CompanionQueuedRestMode { manualBreak, screensaver };

// What the companion does on the desktop on its own.
enum class DesktopAmbientActivityKind {
    idleVariation,
    walk,
    trot,
    sit,
    hop,
    expressiveHold,
    musicSettled,
    windowPerch,
    specialEvent
};

// One candidate of a weighted pick among ambient activities.
struct DesktopAmbientActivityChoice
{
    DesktopAmbientActivityKind kind = DesktopAmbientActivityKind::idleVariation;
    double weight = 0;
};

// How the companion behaves on a perch it takes because of what the user does.
enum class DesktopContextExcursionStyle { quietPerch, curiousPerch, dancePerch, watchPerch };

struct DesktopContextExcursionPlan
{
    double targetProgress = 0;
    // Points above the floor.
    double targetLift = 0;
    DesktopContextExcursionStyle style = DesktopContextExcursionStyle::quietPerch;
    QString status;
    std::optional<QString> message;
    // The line to speak for `message`: the same line naming the application, never a window or
    // tab title; none when it cannot be said without one.
    std::optional<QString> spokenMessage;
    double holdSeconds = 0;
};

// One remembered front context. Equal signatures are the same context.
struct ContextReferencePoint
{
    QString signature;
    ContextSnapshot snapshot;
    QDateTime startedAt;
    QDateTime lastSeenAt;
};

// The latest change of front context; `from` is none for the first context seen.
struct ContextShift
{
    std::optional<ContextReferencePoint> from;
    ContextReferencePoint to;
    QDateTime switchedAt;
};

} // namespace plumora
