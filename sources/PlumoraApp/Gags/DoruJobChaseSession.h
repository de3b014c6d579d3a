#pragma once

#include "PlumoraApp/Gags/GagRun.h"
#include "PlumoraApp/Gags/JobChaseGeometry.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopTravelPlanner;
class PlumoraDiagnosticsStore;

// The job chase: the figure takes fright, the pack's pursuer picture slides along the bottom of
// the desktop toward it, the figure runs off the far edge ahead of it, waits there until the
// picture has passed and walks back in. Main thread.
class DoruJobChaseSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    // The pursuer slides across the stage.
    Q_PROPERTY(bool chasing READ chasing NOTIFY chaseChanged)
    // The pursuer's picture while it slides.
    Q_PROPERTY(QUrl chaseImageSource READ chaseImageSource NOTIFY chaseChanged)

public:
    struct Phase
    {
        enum class Kind { scaring, fleeing, returning, idle };
        Kind kind = Kind::idle;
        std::uint64_t sequenceID = 0;
        bool operator==(const Phase&) const = default;
    };

    // The sliding picture: decoded from the pack, with its entry edge and its timing.
    struct Chase
    {
        QImage image;
        QUrl source;
        JobChaseGeometry::EntrySide entrySide = JobChaseGeometry::EntrySide::leading;
        QDateTime startedAt;
        double slideDuration = 0;
    };

    // All outlive the session; `journal`, `animations` and `accessibility` may be null.
    struct Parts
    {
        Clock& clock;
        PlumoraDiagnosticsStore* journal;
        CompanionSceneModel& scene;
        DesktopStageModel& stage;
        CompanionPlaybackModel& playback;
        DesktopGagBracket& bracket;
        DesktopLocomotionController& locomotion;
        DesktopFigureSettling& settling;
        const DesktopTravelPlanner& planner;
        const CompanionAnimationResolution* animations;
        const AccessibilitySettings* accessibility;
    };

    static constexpr const char* scareClip = "doru_job_scare";
    static constexpr const char* runClip = "doru_job_run";
    static constexpr const char* pictureFile = "art/job_chase_form.png";
    static constexpr double scareWithoutScene = 2.0;
    static constexpr double shortestScare = 1;
    static constexpr double longestScare = 6;
    static constexpr double waitBeyondEdge = 2.5;
    static constexpr double returnLeft = 0.28;
    static constexpr double returnRight = 0.72;

    explicit DoruJobChaseSession(const Parts& parts, QObject* parent = nullptr);
    ~DoruJobChaseSession() override;

    const Phase& phase() const { return m_phase; }
    bool active() const { return m_phase.kind != Phase::Kind::idle; }
    const std::optional<Chase>& chase() const { return m_chase; }
    bool chasing() const { return m_chase.has_value(); }
    QUrl chaseImageSource() const { return m_chase ? m_chase->source : QUrl(); }

    // Asks for a chase; a refusal is one "doru_job_chase_skipped" event and changes nothing.
    void begin(bool isDev);
    // Ends any run at once ("cancelled") and drops the picture; the figure stays where it is.
    void cancelIfActive();

    // The pursuer's frame now on a stage of `stageSize` whose Dock stands `dockHeight` high.
    Q_INVOKABLE QRectF chaseFrame(QSizeF stageSize, double dockHeight) const;
    // How long the scare clip is held.
    static double scareHold(double clipSeconds);

Q_SIGNALS:
    void activeChanged();
    void chaseChanged();

private:
    std::optional<QString> skipReason() const;
    // The decoded picture, or the reason there is none.
    std::optional<QString> loadPicture(QImage& image, QString& path) const;
    QCoro::Task<> run(TaskContext context, double scareHold, GagRun::Generation generation,
                      std::uint64_t sequenceID, double flightTarget, Chase chase);
    bool stillValid(std::uint64_t sequenceID) const;
    bool figureOnTheFloor() const;
    void finish();
    void setPhase(const Phase& phase);
    void setChase(std::optional<Chase> chase);

    Parts m_parts;
    Phase m_phase;
    std::optional<Chase> m_chase;
    GagRun m_run;
};

} // namespace plumora
