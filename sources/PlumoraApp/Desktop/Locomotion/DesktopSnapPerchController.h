#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementPorts.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Models/WindowSnapTarget.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class AccessibilityAccess;
class AppStatusModel;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopArcTraversal;
class DesktopChatModel;
class DesktopLandingController;
class DesktopResponseController;
class DesktopSpatialCatalog;
class DesktopSettling;
class DesktopStageModel;
class RandomSource;
class SnapPerchAutonomy;
class SnapPerchMotion;
struct CompanionAnimationPlayback;
struct PerchStageMetrics;

// Why a perch ended; the raw value is what the log prints.
enum class SnapPerchExitReason {
    holdExpired,
    pickedUp,
    replaced,
    summoned,
    suppressed,
    windowMovedFast,
    windowVanished
};
PLUMORA_JSON_TEXT_ENUM(SnapPerchExitReason, {SnapPerchExitReason::holdExpired, "holdExpired"},
                       {SnapPerchExitReason::pickedUp, "pickedUp"},
                       {SnapPerchExitReason::replaced, "replaced"},
                       {SnapPerchExitReason::summoned, "summoned"},
                       {SnapPerchExitReason::suppressed, "suppressed"},
                       {SnapPerchExitReason::windowMovedFast, "windowMovedFast"},
                       {SnapPerchExitReason::windowVanished, "windowVanished"})

// A reviewed activity performed while perched, and how long the perch lasts.
struct HobbyPerchPerformance
{
    ReviewedBriskoDesktopActivityDescriptor descriptor;
    double sustainSeconds = 0;
};

// A closed range of seconds a perch holds for.
struct PerchHoldRange
{
    double lower = 0;
    double upper = 0;
    bool operator==(const PerchHoldRange&) const = default;
};

// The companion perched on the top edge of another program's window, or on a button or text
// field inside the frontmost one. A commit records the perch on the stage and starts the one
// perch task: a flight along an arc onto the window, a performance there (a dance on a music
// player, a reviewed hobby, else the quiet perch pose), then the follow tracker that keeps the
// figure on the moving window until the hold runs out, the window goes or someone else ends the
// perch. The perch belongs to whoever the stage's `desktopActivePerchPlatformID` names: every
// step checks it after each wait, and each commit takes a generation, so an older flight's
// recovery never clears a newer perch. Main thread.
class DesktopSnapPerchController : public QObject, public DesktopLocomotionRequestPerching
{
    Q_OBJECT

public:
    // An autonomous or hobby perch waits this long after the last autonomous one.
    static constexpr double autonomousPerchSpacing = 90;
    static constexpr double trackerPollSeconds = 0.016;
    static constexpr int trackerMissingPollLimit = 60;
    static constexpr double trackerSettleSeconds = 0.75;

    // What every perch uses; all outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        const DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        DesktopSpatialCatalog& catalog;
        // The arc onto the window and back down.
        DesktopArcTraversal& flight;
        // The walk part's motion rules and the sit clips' timings.
        SnapPerchMotion& motion;
        RandomSource& random;
        DesktopSettling& settling;
        // The end of a response while perched, and the fall when a flight does not settle.
        DesktopResponseController& responses;
        DesktopLandingController& landing;
        // Autonomy, built after this part (a relay it joins; see DesktopSnapPerchAutonomyRelay.h).
        SnapPerchAutonomy& autonomy;
        // Where a refused developer perch says why; may be null.
        AppStatusModel* status = nullptr;
        // Other programs' accessibility trees; none on a platform without them, and then no
        // element perch.
        AccessibilityAccess* accessibility = nullptr;
    };
    explicit DesktopSnapPerchController(const Parts& parts, QObject* parent = nullptr);
    ~DesktopSnapPerchController() override;

    // The motion rules and sit timings every perch asks.
    const SnapPerchMotion& motion() const { return m_motion; }
    // Perch state.
    bool isPerched() const;
    const std::optional<QDateTime>& desktopActivePerchEnteredAt() const { return m_enteredAt; }
    // An element perch: the element's rectangle relative to its window's top-left corner.
    const std::optional<QRectF>& desktopActivePerchElementRelRect() const { return m_elementRelRect; }
    bool perchTaskRunning() const { return m_perchTask.isRunning(); }
    // When the last autonomous perch started (none: never); whoever started one stamps it.
    const std::optional<QDateTime>& desktopLastAutonomousPerchAt() const { return m_lastAutonomousPerchAt; }
    void setDesktopLastAutonomousPerchAt(const QDateTime& at) override { m_lastAutonomousPerchAt = at; }

    // Commits a perch on a window platform and starts its task; false when the platform or its
    // window is unknown (nothing changes then).
    bool commitSnapToPlatform(const QString& platformID, double dropProgress, bool includeTakeoff,
                              bool creatorOwned, double arcEmphasis,
                              std::optional<HobbyPerchPerformance> hobby);
    // Ends the perch at once without an exit motion; the caller moves the figure.
    void cancelActiveSnapPerch(SnapPerchExitReason reason);
    // The placement's summons: the mover takes the figure from where the perch leaves it.
    void cancelActiveSnapPerchForSummons() { cancelActiveSnapPerch(SnapPerchExitReason::summoned); }
    // The airborne clip of the hop down from a perch.
    std::optional<QString> perchHopAnimationName();

    // Autonomous perches: candidates are window top edges with an owner that are platforms now.
    std::vector<WindowSnapTarget> autonomousPerchCandidates() const;
    std::optional<WindowSnapTarget>
    chooseAutonomousPerchTarget(const std::vector<WindowSnapTarget>& candidates);
    std::optional<WindowSnapTarget> selectAutonomousPerchTarget(const QString& matchingBundleID);
    std::optional<QString> selectAutonomousPerchTargetID(const QString& matchingBundleID) override;
    bool beginAutonomousSnapPerch();
    bool beginAutonomousSnapPerch(const QString& targetID) override;
    bool beginAutonomousHobbyPerch(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                   double sustainSeconds) override;
    // Perches on a button or text field of the frontmost window, read through the accessibility
    // tree on its worker; false when there is none or the tree is not exposed.
    QCoro::Task<bool> beginAutonomousElementPerch();
    // Developer button: an element perch, else a window perch, now.
    void devTriggerAutonomousPerch();

    // The dance on a music player's window (a "doge" pack's own dance when it has one).
    std::optional<CompanionAnimationPlayback> dogeMusicPerchEntryPlayback();

Q_SIGNALS:
    // A perch lifecycle ended (landed and left, or recovered); for tests and the inspector.
    void perchLifecycleEnded(const QString& platformID);

private:
    // What a perch lifecycle works on, captured at the commit.
    struct Commit
    {
        QString platformID;
        std::int32_t ownerPID = 0;
        std::optional<QString> ownerIdentity;
        std::optional<QString> ownerName;
        QRectF initialRect;
        double targetProgress = 0;
        double targetLift = 0;
        bool includeTakeoff = false;
        bool creatorOwned = false;
        double arcEmphasis = 1;
        std::optional<HobbyPerchPerformance> hobby;
        GenerationCounter::Value generation = 0;
    };
    void startLifecycle(Commit commit);
    QCoro::Task<> runSnapPerchLifecycle(TaskContext context, Commit commit);
    QCoro::Task<> recoverFromUnsettledFlight(TaskContext context, const Commit& commit);
    bool ownsPerch(const TaskContext& context, const QString& platformID) const;
    bool onDesktop() const;
    bool commitElementPerch(const WindowSnapTarget& window, const QRectF& elementRect);
    std::optional<WindowSnapTarget> selectHobbyPerchTarget();
    bool perchBlocked() const;
    void clearPerchState();
    std::optional<PerchStageMetrics> stageMetrics() const;

    // Performances.
    void scheduleMusicPerchDanceWindDown(const QString& platformID);
    QCoro::Task<bool> playDogeMusicPerchExitIfNeeded(TaskContext context, QString platformID);
    QCoro::Task<> applyQuietSnapPerchPlayback(TaskContext context, QString platformID);
    QCoro::Task<> applyHobbyPerchPlayback(TaskContext context, HobbyPerchPerformance hobby,
                                          QString platformID);
    CompanionAnimationPlayback excursionPlayback(bool dance) const;
    void playOnce(const QString& clip);
    void playLooping(const QString& clip);
    double sceneDuration(const QString& clip, double fallback) const;
    void setLastEmote(const QString& emote);

    // Follow tracker.
    QCoro::Task<> runSlowFollowTracker(TaskContext context, QString platformID, QRectF initialRect,
                                       std::optional<PerchHoldRange> holdRange,
                                       std::optional<HobbyPerchPerformance> hobby);
    QCoro::Task<> exitSnapPerchGracefully(TaskContext context, SnapPerchExitReason reason,
                                          std::optional<HobbyPerchPerformance> hobby);
    void applyWindowRectToCompanion(const QRectF& windowRect, double initialOffset);

    DesktopStageModel& m_stage;
    SnapPerchAutonomy& m_autonomy;
    CompanionSceneModel& m_scene;
    const DesktopChatModel& m_chat;
    CompanionPlaybackModel& m_playback;
    CompanionAnimationResolution& m_resolution;
    DesktopSpatialCatalog& m_catalog;
    DesktopArcTraversal& m_flight;
    RandomSource& m_random;
    AppStatusModel* m_status;
    DesktopSettling& m_settling;
    DesktopResponseController& m_responses;
    DesktopLandingController& m_landing;
    SnapPerchMotion& m_motion;
    AccessibilityAccess* const m_access;

    std::optional<QDateTime> m_enteredAt;
    std::optional<QRectF> m_elementRelRect;
    std::optional<QDateTime> m_lastAutonomousPerchAt;
    bool m_tearingDown = false;
    // Each commit takes the next; a lifecycle clears the perch only under its own.
    GenerationCounter m_perchGeneration;
    // Declared after the state its routine touches, so it is cancelled first.
    SerialTask m_perchTask;
};

} // namespace plumora
