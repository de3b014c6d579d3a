#pragma once

// The perch parts on the motion and rest parts' harness: the real window catalog over a Sim
// window list, the spatial catalog, the snap preview, the arc flight and the perch part, on a
// stage of 1512 × 944 points whose bottom 70 points are the panel (the Dock platform).

#include "PlumoraApp/Desktop/Responses/DesktopMotionRestHarness.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPreview.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSpatialCatalog.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowSnapTargetCatalog.h"

namespace plumora::testing {

inline constexpr double kStageWidth = 1512;
inline constexpr double kStageHeight = 944;
inline constexpr double kPanelHeight = 70;
inline constexpr double kAvatar = 120;

// The stage of the Sim screen: the visible frame above the bottom panel, the stage taller than
// it, which the platform rules measure from the stage's own floor.
class PerchStageFacts final : public DesktopTravelFacts
{
public:
    std::optional<QDateTime> desktopLastDirectionChangeAt() const override { return std::nullopt; }
    std::optional<QDateTime> desktopDirectionCommitUntil() const override { return std::nullopt; }
    std::optional<StageMetrics> currentDesktopStageMetrics() const override
    {
        if (!measured)
            return std::nullopt;
        return StageMetrics{QRectF(originX, originY, kStageWidth, kStageHeight - kPanelHeight),
                            QSizeF(kStageWidth, kStageHeight), QSizeF(kAvatar, kAvatar)};
    }
    // Where the display sits in the global space.
    double originX = 0;
    double originY = 0;
    // Before the walk part has measured the stage.
    bool measured = true;
};

// The figure's place as the stage stores it, and the idle restores it was asked for.
class StoredPlaceLocomotion final : public DesktopSettling
{
public:
    void holdDesktopPosition() override {}
    void restoreDesktopIdlePose(bool, bool) override { ++idleRestores; }
    void settleLiftAfterFlight() override {}
    void clearDesktopCrossDisplayTransit() override {}
    int idleRestores = 0;
};

// Motion rules: a routine may go on unless a conversation runs and it may not run during one.
class ConversationGate final : public SnapPerchMotion, public SnapPerchAutonomy
{
public:
    explicit ConversationGate(DesktopStageModel& stage) : m_stage(stage) {}
    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool,
                                             bool allowDuringConversation) const override
    {
        return m_stage.desktopMotionSequenceID() == sequenceID && (allowDuringConversation || !conversation);
    }
    void resetDesktopMotionState() override
    {
        m_stage.setDesktopIsAirborne(false);
        m_stage.setDesktopIsWalking(false);
    }
    double sitEntryLoopHandoffDelay(const std::optional<QString>&) const override { return 0.9; }
    double sitExitDuration(const std::optional<QString>&) const override { return 0.5; }

    bool conversationActive() const override { return conversation; }
    CompanionAnimationPlayback contextExcursionPlayback(DesktopContextExcursionStyle style) const override
    {
        return {std::nullopt,
                true,
                {},
                {},
                style == DesktopContextExcursionStyle::dancePerch ? QStringLiteral("dance")
                                                                  : QStringLiteral("perch")};
    }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return creatorSequence; }
    void setCreatorActivitySequenceID(std::optional<std::uint64_t> sequence) override
    {
        creatorSequence = sequence;
    }
    void recordWindowPerchOutcome(const QDateTime&) override { ++outcomes; }

    bool conversation = false;
    std::optional<std::uint64_t> creatorSequence;
    int outcomes = 0;

private:
    DesktopStageModel& m_stage;
};

inline WindowListEntry perchWindow(std::uint32_t id, std::int32_t pid, const QRectF& frame,
                                   const QString& identity = QStringLiteral("org.example.Editor"),
                                   const QString& name = QStringLiteral("Editor"))
{
    WindowListEntry entry;
    entry.windowID = id;
    entry.ownerProcessID = pid;
    entry.ownerBundleIdentifier = identity;
    entry.ownerApplicationName = name;
    entry.title = QStringLiteral("a window");
    entry.frame = frame;
    return entry;
}

class SnapPerchTest : public MotionRestTest
{
public:
    // `access`: the accessibility trees element perches read; none unless a test adds them.
    explicit SnapPerchTest(AccessibilityAccess* access = nullptr) : elementAccess(access)
    {
        placeIn(CompanionPlacement::desktop);
        stage.setDesktopCompanionProgress(0.2);
        spatial.startSpatialCatalog();
    }

    // The platform id the catalog gives window `id` of process `pid`.
    static QString platformOf(std::uint32_t id, std::int32_t pid)
    {
        return QStringLiteral("win:%1:%2").arg(id).arg(pid);
    }
    const WalkablePlatform* platform(const QString& id) const
    {
        for (const auto& candidate : stage.desktopWalkablePlatforms()) {
            if (candidate.id == id)
                return &candidate;
        }
        return nullptr;
    }

    PerchStageFacts facts;
    StoredPlaceLocomotion locomotion;
    ConversationGate gate{stage};
    SimWindowListSource windows;
    SimApplicationMonitor applications;
    WindowSnapTargetCatalog windowCatalog{{.ownProcessIdentifier = std::int32_t(999999),
                                           .windows = windows,
                                           .applications = applications,
                                           .clock = clock}};
    DesktopSpatialCatalog spatial{
        {.stage = stage, .stageFacts = facts, .clock = clock, .catalog = &windowCatalog}};
    DesktopSnapPreview preview{{.stage = stage, .scene = scene}};
    DesktopArcTraversal flightArc{{stage, scene, playback, fakes.animationChoice, gate}};
    SeededRandomSource perchRandom{5};
    AccessibilityAccess* elementAccess;
    DesktopSnapPerchController perch{{.stage = stage,
                                      .scene = scene,
                                      .chat = chat,
                                      .playback = playback,
                                      .resolution = resolution,
                                      .catalog = spatial,
                                      .flight = flightArc,
                                      .motion = gate,
                                      .random = perchRandom,
                                      .settling = locomotion,
                                      .responses = responses,
                                      .landing = landing,
                                      .autonomy = gate,
                                      .status = &status,
                                      .accessibility = elementAccess}};
};

} // namespace plumora::testing
