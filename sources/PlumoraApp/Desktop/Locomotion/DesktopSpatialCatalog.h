#pragma once

#include "PlumoraApp/Desktop/Locomotion/WalkablePlatformRules.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/WindowSnapTarget.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

class Clock;
class DesktopStageModel;
class DesktopTravelFacts;
class WindowSnapTargetCatalog;

// Who holds the window catalog's fast polling on: the catalog polls fast while anyone does, so
// one user letting go never cuts another's short.
enum class SpatialBurstUser { drag, perchTracker };

// The model's side of the window catalog: a local copy of its targets, kept change by change,
// and the walkable platforms rebuilt from that copy into the stage after every change. It also
// holds the catalog's fast polling for its users and asks it for a refresh when a drag begins.
// Main thread.
class DesktopSpatialCatalog : public QObject
{
    Q_OBJECT

public:
    // A change-count line is logged after every this many changes.
    static constexpr std::uint64_t changeLogInterval = 64;
    static constexpr double debugLogFirstDelay = 1.5;
    static constexpr double debugLogInterval = 5;

    // `stageFacts` are the stage's metrics (the walk part's): while it has none, no window
    // becomes a platform. `catalog` may be null (no window list: nothing is walkable); all
    // outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        const DesktopTravelFacts& stageFacts;
        Clock& clock;
        WindowSnapTargetCatalog* catalog = nullptr;
    };

    explicit DesktopSpatialCatalog(Parts parts, QObject* parent = nullptr);
    ~DesktopSpatialCatalog() override;

    // Starts the catalog, subscribes to it and, with PLUMORA_SPATIAL_DEBUG=1, starts the
    // periodic debug log.
    void startSpatialCatalog();
    // (Re)subscribes: the catalog replays its targets as additions, which the copy absorbs.
    void subscribeToSpatialCatalog();
    // Writes the catalog and the platforms to the log every 5 s, only where PLUMORA_SPATIAL_DEBUG=1
    // allows window titles in the log.
    void startSpatialCatalogDebugLogger();
    void applySpatialCatalogChange(const WindowSnapTargetChange& change);
    // Rebuilds the stage's walkable platforms; the stage publishes only a changed list.
    void refreshDesktopWalkablePlatforms();
    void setSpatialCatalogBurstMode(SpatialBurstUser user, bool active);
    void refreshSpatialCatalogImmediately();

    // The copy of the catalog's targets, at most one per id, in order of first arrival.
    const std::vector<WindowSnapTarget>& desktopCachedSnapTargets() const { return m_cache; }
    const WindowSnapTarget* cachedTarget(const QString& id) const;
    // The stage's metrics now; none while the walk part is not wired.
    std::optional<PerchStageMetrics> currentStageMetrics() const;
    std::uint64_t spatialDeltaCounter() const { return m_deltaCounter; }
    bool burstModeRequested() const { return !m_burstUsers.empty(); }

private:
    void logDebugSnapshot() const;

    DesktopStageModel& m_stage;
    const DesktopTravelFacts& m_stageFacts;
    Clock& m_clock;
    QPointer<WindowSnapTargetCatalog> m_catalog;
    std::vector<WindowSnapTarget> m_cache;
    std::uint64_t m_deltaCounter = 0;
    std::set<SpatialBurstUser> m_burstUsers;
    // Owns the current subscription; replaced to resubscribe.
    QObject* m_subscription = nullptr;
    SerialTask m_debugLoggerTask;
};

} // namespace plumora
