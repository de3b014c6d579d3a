#pragma once

#include "PlumoraApp/Gags/GagRun.h"
#include "PlumoraApp/Gags/GiantPeekGeometry.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionPack;
class CompanionSceneModel;
class DesktopGagBracket;
class DesktopLocomotionController;
class DesktopStageModel;
class DesktopTravelPlanner;
class NativeSpineScene;
class NativeSpineSceneReference;
class PlumoraDiagnosticsStore;
class RandomSource;
class SpineEventAudioPlayer;

// The giant peek: the figure walks off at the nearer screen edge and hides, a giant copy of it
// (its own scene, built off the main thread for this run only) leans in from the other edge
// playing the pack's sigma clip with a boom, one time in three from the first edge as well, and
// the figure runs back to the middle. Main thread.
class DoruPeekSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gags' parts")
    Q_MOC_INCLUDE("PlumoraApp/Rendering/View/NativeSpineCompanionView.h")
    // The giant shows; `peekSide`, `sigmaClipName` and `giantScene` say where and what.
    Q_PROPERTY(bool peeking READ peeking NOTIFY peekChanged)
    // "left" or "right": the screen edge the giant leans in from.
    Q_PROPERTY(QString peekSide READ peekSideText NOTIFY peekChanged)
    Q_PROPERTY(QString sigmaClipName READ sigmaClipText NOTIFY peekChanged)
    Q_PROPERTY(plumora::NativeSpineSceneReference* giantScene READ giantSceneReference NOTIFY peekChanged)
    // The stage leaves the figure out while true.
    Q_PROPERTY(bool mainFigureHidden READ mainFigureHidden NOTIFY mainFigureHiddenChanged)

public:
    using PeekSide = GiantPeekGeometry::Side;

    struct Phase
    {
        enum class Kind { idle, exiting, peeking, returning };
        Kind kind = Kind::idle;
        PeekSide side = PeekSide::left;
        std::uint64_t sequenceID = 0;
        bool operator==(const Phase&) const = default;
    };

    // All outlive the session; `journal`, `accessibility` and `eventAudio` may be null.
    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        PlumoraDiagnosticsStore* journal;
        const CompanionSceneModel& scene;
        DesktopStageModel& stage;
        DesktopGagBracket& bracket;
        DesktopLocomotionController& locomotion;
        const DesktopTravelPlanner& planner;
        const AccessibilitySettings* accessibility;
        SpineEventAudioPlayer* eventAudio;
    };

    static constexpr double exitLeft = -0.12;
    static constexpr double exitRight = 1.12;
    static constexpr double returnTarget = 0.5;
    static constexpr double holdWithoutDuration = 2.5;

    explicit DoruPeekSession(const Parts& parts, QObject* parent = nullptr);
    ~DoruPeekSession() override;

    const Phase& phase() const { return m_phase; }
    bool active() const { return m_phase.kind != Phase::Kind::idle; }
    bool peeking() const { return m_phase.kind == Phase::Kind::peeking && m_sigmaClipName && m_giantScene; }
    bool mainFigureHidden() const { return m_mainFigureHidden; }
    const std::optional<QString>& sigmaClipName() const { return m_sigmaClipName; }
    const std::shared_ptr<NativeSpineScene>& giantScene() const { return m_giantScene; }

    // Asks for a peek; a refusal is one "doru_peek_skipped" event and changes nothing.
    void begin(bool isDev);
    // The developer's and the creator's start: the menu panel closes first, then every check
    // of begin still applies.
    void devForcePeek();
    // Ends any run at once ("cancelled"): the figure shows again wherever it is, the giant goes.
    void cancelIfActive();

    // The giant's frame on a stage of `stageSize` for a figure of `avatarSize`.
    Q_INVOKABLE QRectF giantFrame(QSizeF avatarSize, QSizeF stageSize) const;
    // The first animation, in the scene's order, whose name holds "sigma" in any case.
    static std::optional<QString> resolveSigmaClip(const NativeSpineScene* scene);

Q_SIGNALS:
    void activeChanged();
    void peekChanged();
    void mainFigureHiddenChanged(bool hidden);
    // The menu panel is asked to close before a developer peek.
    void menuPanelCloseRequested();

private:
    std::optional<QString> skipReason() const;
    QCoro::Task<> run(TaskContext context, GagRun::Generation generation, std::uint64_t sequenceID,
                      double exitTarget, bool startedLeft);
    // A run that lost the figure (moved to the notch, dragged, thrown) ends as a cancel does.
    bool stillValid(GagRun::Generation generation, const TaskContext& context) const;
    // Ends the run when it is no longer valid; true when the task must stop.
    bool lostTheFigure(GagRun::Generation generation, const TaskContext& context);
    double resolvedSigmaDuration() const;
    void playBoom();
    void finish(std::uint64_t sequenceID);
    void clearPresentation();
    void setPhase(const Phase& phase);
    void setMainFigureHidden(bool hidden);
    void setGiant(std::shared_ptr<NativeSpineScene> scene);
    QString peekSideText() const;
    QString sigmaClipText() const { return m_sigmaClipName.value_or(QString()); }
    NativeSpineSceneReference* giantSceneReference() const;

    Parts m_parts;
    Phase m_phase;
    bool m_mainFigureHidden = false;
    std::optional<QString> m_sigmaClipName;
    // The giant's scene keeps its own shared skeleton alive.
    std::shared_ptr<NativeSpineScene> m_giantScene;
    QPointer<NativeSpineSceneReference> m_giantReference;
    GagRun m_run;
};

} // namespace plumora
