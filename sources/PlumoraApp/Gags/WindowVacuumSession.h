#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Gags/GagRun.h"
#include "PlumoraApp/Gags/VacuumFlightPose.h"
#include "PlumoraApp/Gags/VacuumWindowTargetResolver.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class AppSettingsModel;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopOverlayModel;
class DesktopStageModel;
class ScreenProvider;
class WindowListSource;
class WindowSnapshotter;
class WindowVacuumSnapshotShelf;

// The window vacuum: while the companion plays its vacuum clip, the frontmost ordinary window of
// another program is photographed, its picture flies from the window's place into the mouth and
// the real window is minimised, for the taskbar or window list to give back. The special-event
// runner plays the clip and owns the figure; the session only watches its clips. A cancel never
// restores a minimised window. Main thread.
class WindowVacuumSession : public QObject, public DesktopSpecialEventGag
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // A picture is in flight.
    Q_PROPERTY(bool flying READ flying NOTIFY phaseChanged)
    // Where the window stood, in the overlay's coordinates.
    Q_PROPERTY(QRectF sourceRect READ sourceRect NOTIFY phaseChanged)
    // The flight's picture, served from memory; empty while idle.
    Q_PROPERTY(QUrl snapshotSource READ snapshotSource NOTIFY phaseChanged)

public:
    struct Flight
    {
        std::uint64_t number = 0;
        QSizeF snapshotSize;
        QRectF sourceRect;
        QDateTime startedAt;
        double duration = 2.0;
        bool operator==(const Flight&) const = default;
    };

    // All outlive the session; `journal` and `accessibility` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* journal;
        const AccessibilitySettings* accessibility;
        const AppSettingsModel& settings;
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
        DesktopCompanionStageState& stageState;
        const DesktopOverlayModel& overlay;
        const ScreenProvider& screens;
        const WindowListSource& windows;
        WindowSnapshotter& snapshots;
        // This program's process, whose windows are never taken.
        std::int32_t ownProcessID;
    };

    static constexpr double leadSeconds = 1.5;
    static constexpr double flightSeconds = 2.0;

    explicit WindowVacuumSession(const Parts& parts, QObject* parent = nullptr);
    ~WindowVacuumSession() override;

    // Called for every special-event clip the runner starts, right after it claimed the figure
    // with `sequenceID`; acts only for a vacuum clip.
    void begin(const QString& clipName, std::uint64_t sequenceID, bool isDev);
    void cancelIfActive();

    const std::optional<Flight>& flight() const { return m_flight; }
    bool flying() const { return m_flight.has_value(); }
    QRectF sourceRect() const { return m_flight ? m_flight->sourceRect : QRectF(); }
    QUrl snapshotSource() const;
    std::optional<std::uint64_t> owningSequenceID() const { return m_owningSequenceID; }
    // Whether the picture of a flight is still held (only while it flies).
    bool holdsSnapshot() const;

    // The flight's pose at the stage's render time, with the figure's place on the stage; with
    // no flight, nothing shows.
    Q_INVOKABLE plumora::VacuumFlightPose pose(double renderSeconds, QPointF figureOrigin,
                                               QSizeF figureSize) const;
    // Now on the stage's render time scale (seconds since the reference date).
    Q_INVOKABLE double renderSecondsNow() const;
    // Serves the flight's picture to the engine that shows `view`.
    Q_INVOKABLE void serveSnapshotsTo(QObject* view) const;

    // DesktopSpecialEventGag
    void specialEventClipStarted(const QString& clip, std::uint64_t sequenceID, bool isDev) override;
    void specialEventClipEnded(std::uint64_t sequenceID) override;

Q_SIGNALS:
    void phaseChanged();

private:
    struct Run
    {
        GagRun::Generation generation = 0;
        std::uint64_t sequenceID = 0;
        QDateTime beganAt;
        QRectF screen;
        QRectF overlayFrame;
    };
    QCoro::Task<> run(TaskContext context, Run run);
    bool flightStillValid(std::uint64_t sequenceID) const;
    bool stillCurrent(const TaskContext& context, const Run& run) const;
    bool eligibleToBegin(const QString& clipName, bool isDev) const;
    void startFlight(const VacuumWindowTargetResolver::Candidate& candidate, QImage snapshot, const Run& run);
    void setFlight(std::optional<Flight> flight);

    Parts m_parts;
    GagRun m_run;
    std::shared_ptr<WindowVacuumSnapshotShelf> m_shelf;
    std::optional<Flight> m_flight;
    std::optional<std::uint64_t> m_owningSequenceID;
    std::uint64_t m_flightNumber = 0;
};

} // namespace plumora
