#pragma once

#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraApp/Rendering/Clock/RenderClockStage.h"
#include "PlumoraAppSupport/Clock.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

namespace plumora {

class Clock;
class DesktopCompanionStageState;
class DesktopStageModel;
class OverlayRootState;
class RenderClock;

// What keeps the stage live that parts other than the stage own: the playback keep-alive, a
// friend emoji being carried off, the gag events in motion (orchestration, friends, gags).
class DesktopStageLiveActivity
{
public:
    virtual ~DesktopStageLiveActivity();
    virtual bool desktopStageHasLiveActivity() const = 0;
    // Whether the figure's playback, a reaction's included, needs a frame on every refresh, when
    // the owner decides it (the power-saving rule, a scene on its own clock); none leaves it to
    // "a clip or tracks are applied" and a reaction's end time.
    virtual std::optional<bool> decidedPlaybackNeedsLiveTimeline() const { return std::nullopt; }
};

// Whether the desktop stage needs a frame on every display refresh, from what the stage and the
// overlay root know. Pure; table-tested.
struct DesktopStageLiveFacts
{
    bool placedOnDesktop = true;
    bool motionSegment = false;
    bool placementTransition = false;
    // The figure's height above the floor is no fact: a figure standing on a window's top edge
    // holds still, and every change of its lift reaches the position model as it is written.
    bool walking = false;
    bool turning = false;
    bool dragging = false;
    bool airborne = false;
    // A clip or a multi-track playback is applied to the figure.
    bool playbackApplied = false;
    std::optional<QDateTime> responseAnimationExpiresAt;
    bool otherLiveActivity = false;
    // A feature moves the companion on every frame (a sent emoji carrying it away).
    bool companionMovedEveryFrame = false;

    // Looks drawn as functions of the render time, whatever the placement: a child of the overlay
    // root that draws so (the notch, the banner), the suppression figure.
    bool renderTimeChildMounted = false;
    bool suppressionTrackPresent = false;
    std::optional<QDateTime> impactShakeAt;
    // A feature's looks drawn at the render time show (a friend's emoji arriving, a gift's
    // courier, box and reveal).
    bool renderTimeLooksShown = false;
    // A float or burst asked for frames until then.
    std::optional<QDateTime> timedLookUntil;
    // A slowly drifting look (the sleep Zs) asked for frames at the slow rate until then.
    std::optional<QDateTime> slowTimedLookUntil;
    // The presence bubble's working dots pulse at the render time, at the slow rate, for as long
    // as a reply is on its way.
    bool bubbleWorkingDots = false;
};

namespace DesktopStageLiveness {
// The figure's own motion keeps the stage live only while it lives on the desktop.
bool needsLiveLayout(const DesktopStageLiveFacts& facts, const QDateTime& now);
// The frame-driven looks (the root's children drawn at the render time, the suppression figure,
// portal, impact shake, floats) need ticks while they move, on the desktop or not.
bool looksNeedTicks(const DesktopStageLiveFacts& facts, const QDateTime& now);
// Whether the ticks wanted now may come at the slow rate: only slow looks run.
bool slowTicksSuffice(const DesktopStageLiveFacts& facts, const QDateTime& now);
// The slow rate: a drift of a few dozen pixels a second steps a pixel or two a frame, which a
// person cannot tell from the display's rate.
constexpr Duration slowTickInterval = std::chrono::microseconds(41'667); // 24 a second
} // namespace DesktopStageLiveness

// The desktop stage's render clock: while the stage or one of its frame-driven looks needs it,
// every display refresh of the overlay window moves the stage state's render time to now and,
// while a walk runs, the figure's render position along it. The shell starts it on the overlay
// window (`renderClock()`); it rests, ticking nothing, while nothing moves. A playback change
// wakes it at once (on the playback model's `desktopPlaybackKeptAlive`).
class DesktopStageRenderClock : public QObject, public RenderClockStage
{
    Q_OBJECT
public:
    // Every part outlives the clock.
    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        DesktopCompanionStageState& stageState;
        // The root's looks drawn at the render time.
        const OverlayRootState& root;
        // What else keeps the stage live, and the walk the tick follows.
        const DesktopStageLiveActivity& liveActivity;
        const CompanionDesktopMotionSegments& motion;
    };

    explicit DesktopStageRenderClock(const Parts& parts, QObject* parent = nullptr);
    ~DesktopStageRenderClock() override;

    RenderClock& renderClock() const { return *m_renderClock; }

    // What the clock's heartbeat reads.
    DesktopStageLiveFacts liveFacts() const;
    bool needsTicks() const;
    // The heartbeat's questions: live while ticks are needed; a resting stage rests without a
    // heartbeat.
    bool needsLiveLayout() const override { return needsTicks(); }
    bool mayRestDeeply() const override { return true; }
    // One render tick.
    void tick();
    // Starts the resting clock until its next heartbeat, whatever the stage needs.
    void wake();
    // Starts it only when the stage has frames to draw: a woken clock ticks until its next
    // heartbeat, so a wake for nothing costs a quarter second of ticks.
    void wakeIfTicksAreNeeded();
    // The playback model's wake: only for a playback the stage has frames for.
    void wakeForLivePlayback();

private:
    Clock& m_clock;
    DesktopStageModel& m_stage;
    DesktopCompanionStageState& m_stageState;
    const OverlayRootState& m_root;
    const DesktopStageLiveActivity& m_liveActivity;
    const CompanionDesktopMotionSegments& m_motion;
    std::unique_ptr<RenderClock> m_renderClock;
};

} // namespace plumora
