#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

class Clock;
class CompanionDesktopActivityQueries;
class DesktopLocomotionActivityPerformer;
class DesktopLocomotionController;
class DesktopLocomotionRequestAutonomy;
class DesktopLocomotionRequestPerching;
class DesktopTravelChooser;
class DesktopTravelPlanner;
class PlumoraDiagnosticsStore;

// A move the companion's tools ask for: perch on a window of an application, stroll somewhere
// else, or walk back to the user's spot.
struct BrainLocomotionRequest
{
    enum class Kind { perchOnApp, wander, returnToSpot };

    Kind kind = Kind::wander;
    // The application's identity (desktop-file id or WM_CLASS); only for perchOnApp.
    QString bundleID;

    static BrainLocomotionRequest perchOnApp(QString bundleID)
    {
        return {Kind::perchOnApp, std::move(bundleID)};
    }
    static BrainLocomotionRequest wander() { return {Kind::wander, {}}; }
    static BrainLocomotionRequest returnToSpot() { return {Kind::returnToSpot, {}}; }

    bool operator==(const BrainLocomotionRequest&) const = default;
};

// The one pending move the companion's tools asked for. Tools never move the figure themselves:
// they leave a request here, and the roaming loop takes it on its next ambient pass while the
// figure is free and performs it. A request lives 30 s from when it was made; putting it back
// for a later pass keeps that time. Main thread.
class DesktopBrainLocomotion : public QObject
{
    Q_OBJECT

public:
    static constexpr double freshnessSeconds = 30;
    static constexpr double wanderMinimumDistance = 0.22;
    static constexpr double spotTolerance = 0.03;

    struct Parts
    {
        DesktopLocomotionController& locomotion;
        DesktopTravelChooser& travelChooser;
        const DesktopTravelPlanner& planner;
        const CompanionDesktopActivityQueries& activities;
        Clock& clock;
        // The companion's own perches that a perch-on-app request asks for.
        DesktopLocomotionRequestPerching& perching;
        // Autonomy, built after this, for the user's spot and the drive (a relay it joins), and
        // its activities, which a move waits for.
        DesktopLocomotionRequestAutonomy& autonomy;
        DesktopLocomotionActivityPerformer& performer;
        // Where the committed perches are journalled and reported; none without a diagnostics store.
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };

    // All parts outlive it.
    explicit DesktopBrainLocomotion(Parts parts, QObject* parent = nullptr);

    // A tool's request: replaces any pending one and is stamped now.
    void requestBrainLocomotion(const BrainLocomotionRequest& request);
    const std::optional<BrainLocomotionRequest>& pendingBrainLocomotion() const { return m_pending; }
    // None until the first request.
    const std::optional<QDateTime>& pendingBrainLocomotionRequestedAt() const { return m_requestedAt; }

    // Takes the pending request; answers it when it is at most 30 s old at `referenceDate` (a
    // request time ahead of it counts as fresh), else drops it.
    std::optional<BrainLocomotionRequest> consumePendingBrainLocomotion(const QDateTime& referenceDate);
    // Performs a request and returns when the move has ended. A figure in the middle of a sit or
    // an activity, or an application without a usable window yet, puts the request back.
    QCoro::Task<> performBrainLocomotion(TaskContext context, BrainLocomotionRequest request);

private:
    bool figureIsInActivityWithExit() const;
    QCoro::Task<> performReturnToSpot(TaskContext context);
    void performPerchOnApp(const BrainLocomotionRequest& request);
    void putBack(const BrainLocomotionRequest& request) { m_pending = request; }

    Parts m_parts;
    std::optional<BrainLocomotionRequest> m_pending;
    std::optional<QDateTime> m_requestedAt;
};

} // namespace plumora
