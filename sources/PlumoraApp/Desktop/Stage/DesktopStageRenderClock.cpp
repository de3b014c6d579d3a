#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"

#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopStageLayout.h"

namespace plumora {

DesktopStageLiveActivity::~DesktopStageLiveActivity() = default;

namespace {

bool later(const std::optional<QDateTime>& at, const QDateTime& now)
{
    return at && *at > now;
}

} // namespace

bool DesktopStageLiveness::needsLiveLayout(const DesktopStageLiveFacts& facts, const QDateTime& now)
{
    if (!facts.placedOnDesktop)
        return false;
    return facts.motionSegment || facts.placementTransition || facts.walking || facts.turning ||
           facts.dragging || facts.airborne || facts.playbackApplied ||
           later(facts.responseAnimationExpiresAt, now) || facts.otherLiveActivity ||
           facts.companionMovedEveryFrame;
}

namespace {

bool looksNeedTicksAtTheDisplayRate(const DesktopStageLiveFacts& facts, const QDateTime& now)
{
    if (facts.renderTimeChildMounted || facts.suppressionTrackPresent || facts.placementTransition ||
        facts.renderTimeLooksShown || later(facts.timedLookUntil, now))
        return true;
    return facts.impactShakeAt && now < facts.impactShakeAt->addMSecs(qint64(impactShakeSeconds * 1000));
}

bool slowLooksRun(const std::optional<QDateTime>& slowTimedLookUntil, bool bubbleWorkingDots,
                  const QDateTime& now)
{
    return later(slowTimedLookUntil, now) || bubbleWorkingDots;
}

bool slowLooksRun(const DesktopStageLiveFacts& facts, const QDateTime& now)
{
    return slowLooksRun(facts.slowTimedLookUntil, facts.bubbleWorkingDots, now);
}

} // namespace

bool DesktopStageLiveness::looksNeedTicks(const DesktopStageLiveFacts& facts, const QDateTime& now)
{
    return looksNeedTicksAtTheDisplayRate(facts, now) || slowLooksRun(facts, now);
}

bool DesktopStageLiveness::slowTicksSuffice(const DesktopStageLiveFacts& facts, const QDateTime& now)
{
    return slowLooksRun(facts, now) && !needsLiveLayout(facts, now) &&
           !looksNeedTicksAtTheDisplayRate(facts, now);
}

DesktopStageRenderClock::DesktopStageRenderClock(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_stage(parts.stage), m_stageState(parts.stageState),
      m_root(parts.root), m_liveActivity(parts.liveActivity), m_motion(parts.motion),
      m_renderClock(
          std::make_unique<RenderClock>(RenderClock::Parts{.clock = parts.clock, .stage = *this}, this))
{
    connect(m_renderClock.get(), &RenderClock::ticked, this, &DesktopStageRenderClock::tick);
    // A resting stage rests without a heartbeat (mayRestDeeply): every fact that could start it
    // moving signals its change, and each change wakes the clock. A playback change wakes it
    // through the playback model when the stage has frames to draw for it; a scene that loads or
    // goes wakes it through the composition.
    const auto wake = &DesktopStageRenderClock::wake;
    for (const auto signal :
         {&DesktopStageModel::desktopIsWalkingChanged, &DesktopStageModel::desktopIsTurningChanged,
          &DesktopStageModel::desktopIsDraggingChanged, &DesktopStageModel::desktopIsAirborneChanged,
          &DesktopStageModel::desktopRenderClockPowerSavingEnabledChanged})
        connect(&m_stage, signal, this, wake);
    // A reaction's end time is a playback's, and an evaluation follows any change of the stage
    // (a lift among them): they wake the clock only for frames the stage draws.
    connect(&m_stage, &DesktopStageModel::desktopResponseAnimationExpiresAtChanged, this,
            &DesktopStageRenderClock::wakeIfTicksAreNeeded);
    connect(&m_stageState, &DesktopCompanionStageState::evaluated, this,
            &DesktopStageRenderClock::wakeIfTicksAreNeeded);
    connect(&m_stageState, &DesktopCompanionStageState::timedLookStarted, this, wake);
    connect(&m_root, &OverlayRootState::mountedSlotsChanged, this, wake);
    connect(&m_root, &OverlayRootState::factsChanged, this, wake);
}

DesktopStageRenderClock::~DesktopStageRenderClock()
{
    m_renderClock->stop();
}

DesktopStageLiveFacts DesktopStageRenderClock::liveFacts() const
{
    DesktopStageLiveFacts facts;
    facts.placedOnDesktop = m_root.facts().placementIsDesktop;
    facts.suppressionTrackPresent = m_root.facts().suppressionTrackPresent;
    facts.renderTimeChildMounted = m_root.renderTimeChildMounted();
    facts.motionSegment = m_motion.hasDesktopMotionSegment();
    facts.placementTransition = m_stageState.facts().portalMove.has_value();
    facts.walking = m_stage.desktopIsWalking();
    facts.turning = m_stage.desktopIsTurning();
    facts.dragging = m_stage.desktopIsDragging();
    facts.airborne = m_stage.desktopIsAirborne();
    const DesktopCompanionRenderPlaybackState& playback = *m_stage.renderPlayback();
    facts.playbackApplied =
        playback.animationName().has_value() || (playback.playback() && !playback.playback()->tracks.empty());
    facts.responseAnimationExpiresAt = m_stage.desktopResponseAnimationExpiresAt();
    if (const auto playbackLive = m_liveActivity.decidedPlaybackNeedsLiveTimeline()) {
        facts.playbackApplied = *playbackLive;
        // A reaction is played as the figure's playback: it needs the stage's frames exactly when
        // the playback does (not on the figure view's own clock).
        if (!*playbackLive)
            facts.responseAnimationExpiresAt.reset();
    }
    facts.otherLiveActivity = m_liveActivity.desktopStageHasLiveActivity();
    facts.companionMovedEveryFrame = m_stageState.companionMovedEveryFrame();
    facts.renderTimeLooksShown = m_stageState.renderTimeLooksShown();
    facts.impactShakeAt = m_stageState.facts().stageImpactShakeAt;
    facts.timedLookUntil = m_stageState.timedLookUntil();
    facts.slowTimedLookUntil = m_stageState.slowTimedLookUntil();
    facts.bubbleWorkingDots = m_stageState.bubbleShowsWorkingDots();
    return facts;
}

bool DesktopStageRenderClock::needsTicks() const
{
    const DesktopStageLiveFacts facts = liveFacts();
    const QDateTime now = m_clock.now();
    return DesktopStageLiveness::needsLiveLayout(facts, now) ||
           DesktopStageLiveness::looksNeedTicks(facts, now);
}

void DesktopStageRenderClock::wake()
{
    m_renderClock->wake();
}

void DesktopStageRenderClock::wakeIfTicksAreNeeded()
{
    if (needsTicks())
        m_renderClock->wake();
}

void DesktopStageRenderClock::wakeForLivePlayback()
{
    // A playback on the figure's own clock leaves the stage resting.
    wakeIfTicksAreNeeded();
}

void DesktopStageRenderClock::tick()
{
    m_stageState.renderTick();
    // Decided at each tick, so a walk or a float that starts meanwhile has the display's rate
    // from the next one on. The whole facts are read only while a slow look runs.
    const QDateTime now = m_clock.now();
    const bool slow =
        slowLooksRun(m_stageState.slowTimedLookUntil(), m_stageState.bubbleShowsWorkingDots(), now) &&
        DesktopStageLiveness::slowTicksSuffice(liveFacts(), now);
    m_renderClock->setMinimumTickInterval(slow ? DesktopStageLiveness::slowTickInterval : Duration::zero());
    // Only a running walk moves the render position here; drags and flights write it themselves.
    if (!m_motion.hasDesktopMotionSegment())
        return;
    m_stage.positionModel()->update(m_stage.currentDesktopProgress(m_clock.now()),
                                    m_stage.desktopCompanionLift(), m_stage.desktopCompanionFacing());
}

} // namespace plumora
