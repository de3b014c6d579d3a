#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageSceneValues.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopStageModel;
struct CompanionAnimationPlayback;

// How the figure comes to rest wherever it is: a running move frozen or ended, the lift put back
// on the floor, and the idle pose it returns to. It keeps when the figure last recovered from a
// landing, which the walks and autonomy's gates read, so both count from the same landing. Main
// thread.
class DesktopFigureSettling final : public DesktopSettling
{
public:
    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        // The scope in which a settled place is written without animation; null (tests of the
        // parts alone): written as it is.
        CompanionViewTransaction* viewTransaction = nullptr;
    };

    explicit DesktopFigureSettling(Parts parts) : m_parts(parts) {}

    // Ends a move, at `progress` when given (written without animation); walking and turning end.
    void settleDesktopMotion(std::optional<double> progress);
    // Freezes the figure where its move has it now; walking, flying and turning end.
    void holdDesktopPosition() override;
    // Puts the lift on the floor, the bottom of the work area.
    void snapDesktopLiftToSurface();
    // After a flight was cut short: on the floor.
    void settleLiftAfterFlight() override;
    // Clears the motion flags; unless perched, puts the lift on the floor.
    void resetDesktopMotionState();
    // Back to an idle playback of the pack, a full-body one when asked or after a landing or a
    // wake, which counts as the recovery from it.
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override;
    // The idle playback with a hold on autonomy while a one-shot idle plays, else a looping idle.
    void applyIdlePlaybackWithHold();
    void applyRandomLoopingIdle();
    // Holds autonomy while `playback`, a one-shot idle of the pack, plays out.
    void holdDesktopForOneShotIdleIfNeeded(const CompanionAnimationPlayback& playback);
    // Writes `change` to the stage without animation.
    void withoutAnimation(const std::function<void()>& change);

    // When the figure last recovered from a landing (the first walk or idle after it); none
    // before the first.
    const std::optional<QDateTime>& lastLandingRecoveryAt() const { return m_lastLandingRecoveryAt; }
    void setLastLandingRecoveryAt(const QDateTime& at) { m_lastLandingRecoveryAt = at; }
    // The walk to the display beside in progress, which the walks start.
    const std::optional<CrossDisplayTransit>& desktopCrossDisplayTransit() const { return m_transit; }
    void setDesktopCrossDisplayTransit(const CrossDisplayTransit& transit) { m_transit = transit; }
    void clearDesktopCrossDisplayTransit() override { m_transit.reset(); }

private:
    bool onDesktop() const;

    Parts m_parts;
    std::optional<QDateTime> m_lastLandingRecoveryAt;
    std::optional<CrossDisplayTransit> m_transit;
};

} // namespace plumora
