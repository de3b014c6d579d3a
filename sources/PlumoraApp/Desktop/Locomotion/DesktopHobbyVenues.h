#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class Clock;
class CompanionSceneModel;
class DesktopLocomotionController;
class DesktopLocomotionRequestAutonomy;
class DesktopLocomotionRequestPerching;
class DesktopStageModel;
class DesktopTravelPlanner;
class PlumoraDiagnosticsStore;
class RandomSource;

// Where a hobby is performed when the activity performer takes it somewhere instead of playing
// it where the companion stands: as a perch performance on top of a window, after a short walk to
// the outer edge of the companion's half of the stage. The venues keep no state of their own: a
// window venue is a perch, which the perch's follow tracker ends. Main thread.
class DesktopHobbyVenues : public QObject
{
    Q_OBJECT

public:
    static constexpr double sustainCapSeconds = 75;
    static constexpr double leastShuffleDistance = 0.03;

    struct Parts
    {
        DesktopLocomotionController& locomotion;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const DesktopTravelPlanner& planner;
        AppStatusModel& status;
        RandomSource& random;
        Clock& clock;
        // The companion's own perches that a window venue asks for.
        DesktopLocomotionRequestPerching& perching;
        // Autonomy, built after this, which books a begun venue and may hold the companion (a
        // relay it joins).
        DesktopLocomotionRequestAutonomy& autonomy;
        // Where the begun venues are journalled and reported; none without a diagnostics store.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    // All parts outlive it.
    explicit DesktopHobbyVenues(Parts parts, QObject* parent = nullptr);

    // The whole hobby as a perch performance on a window for a drawn time; true when the perch
    // began (then it is booked as done and reported).
    bool beginHobbyWindowVenue(const ReviewedBriskoDesktopActivityDescriptor& descriptor);
    // A short walk from `progress` to near the outer edge of its half of the stage, never into the
    // stage's middle third or in front of the middle of the front window. True when the companion
    // is still free for the hobby afterwards.
    QCoro::Task<bool> performHobbySideShuffle(TaskContext context, double progress);
    // A random target in [lower, upper] at least 0.03 from `start`, each of the two sides of
    // `start` with equal chance; none when the band leaves no room.
    static std::optional<double> hobbySideShuffleTarget(double start, double lower, double upper,
                                                        RandomSource& random);

    // Seconds a window venue lasts for a hold drawn as `holdSeconds`: scaled unless the pack keeps
    // the family short, at most 75.
    double windowVenueSustain(const QString& familyID, double holdSeconds) const;

private:
    bool companionIsStillFree() const;

    Parts m_parts;
};

} // namespace plumora
