#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopFlightRunner.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"

#include <QObject>

#include <optional>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopStageModel;
class RandomSource;
class ScreenProvider;

// The companion's flight after a release, frame by frame on the clock's monotonic time: the
// launch clip gives way to the glide near the apex, the figure falls onto the floor,
// bounces, slides and stops, passes to the neighbouring display at a screen edge where there is
// one, plays its touchdown clip and waits for it before it reports the landing. It owns the
// figure only while the motion sequence it was launched with is current. Main thread.
class DesktopThrowFlight : public QObject, public DesktopFlightRunner
{
    Q_OBJECT

public:
    // Seconds between steps, and the longest step the simulation takes after a stall.
    static constexpr double stepSeconds = 0.008;
    static constexpr double longestStepSeconds = 0.05;
    // The rise has slowed near the apex below this (points per second): the glide begins.
    static constexpr double apexRiseSpeed = 24;
    // Where a figure that crossed to the next display appears, as a share of the stage width.
    static constexpr double crossedInset = 0.02;
    // Thresholds of a hard landing: impact speed, peak height and downward release speed.
    static constexpr double hardImpactSpeed = 560;
    static constexpr double hardPeakLift = 320;

    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        RandomSource& random;
        // Null without a display: the flight crosses to no other screen.
        const ScreenProvider* screens;
        // Null: the flight's writes are published plainly, with animation.
        CompanionViewTransaction* transaction;
    };

    explicit DesktopThrowFlight(Parts parts, QObject* parent = nullptr);
    ~DesktopThrowFlight() override;

    // Flies until the figure is at rest and its touchdown clip has played; answers `landed`
    // false at once when the task is cancelled or a newer motion took the figure.
    QCoro::Task<DesktopFlightOutcome> flyDesktopFlight(TaskContext context, DesktopFlight flight) override;

    // Plays the touchdown clip of the pack; its length (0 when nothing played), or none when the
    // flight no longer owns the figure.
    std::optional<double> playTouchdownClip(std::uint64_t sequenceID);
    // Moves the overlay to the display beside the current one; false when there is none.
    bool crossToNeighbouringDisplay(std::uint64_t sequenceID, bool towardRight);

private:
    bool owns(std::uint64_t sequenceID) const;
    void playGlide(const QString& name);

    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    RandomSource& m_random;
    const ScreenProvider* m_screens;
    CompanionViewTransaction* m_transaction;
};

} // namespace plumora
