#pragma once

// The locomotion part over the desktop parts' harness: the real stage, scene, playback,
// resolution, placement and travel planner on the virtual clock, the generated Zuva pack with its
// skeletal scene, and Sim screens: by default one 1512 x 944 visible frame over a 70-point bottom
// panel. Autonomy's facts, the drive and the overlay are recording fakes.

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRoutineTest.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

#include <QList>

#include <functional>
#include <vector>

namespace plumora {
class PlumoraDiagnosticsStore;
}

namespace plumora::testing {

// Autonomy's gates as the roaming controller works them out: the hard block is the stage's action
// menu, drag or flight, or `hardBlocked`.
class FakeAutonomyFacts final : public DesktopLocomotionAutonomyFacts
{
public:
    explicit FakeAutonomyFacts(const DesktopStageModel& stage) : m_stage(stage) {}
    bool conversationActive() const override { return conversation; }
    bool ambientThoughtSpeechOnly() const override { return thoughtOnly; }
    bool desktopAutonomyHardBlockedIgnoringMenu() const override
    {
        return hardBlocked || m_stage.desktopActionMenuVisible() || m_stage.desktopIsDragging() ||
               m_stage.desktopIsAirborne();
    }
    bool desktopAutonomyBlockedByUserInteraction() const override
    {
        return conversation || menu || desktopAutonomyHardBlockedIgnoringMenu();
    }
    bool desktopAutonomyHardBlockedToleratingCompanionSwap() const override
    {
        return menu || desktopAutonomyHardBlockedIgnoringMenu();
    }
    std::optional<std::uint64_t> creatorActivitySequenceID() const override { return creatorSequence; }
    int inPlaceActivityMenuToleranceDepth() const override { return menuTolerance; }
    int inPlaceActivityConversationToleranceDepth() const override { return conversationTolerance; }
    bool hasPendingBrainLocomotion() const override { return brainPending; }
    bool menuPresented() const override { return menu; }
    bool desktopChatExpanded() const override { return chatExpanded; }
    bool desktopConversationPending() const override { return pending; }
    bool desktopIsListening() const override { return listening; }
    bool desktopIsSpeaking() const override { return speaking; }

    bool conversation = false;
    bool thoughtOnly = false;
    bool hardBlocked = false;
    bool menu = false;
    std::optional<std::uint64_t> creatorSequence;
    int menuTolerance = 0;
    int conversationTolerance = 0;
    bool brainPending = false;
    bool chatExpanded = false;
    bool pending = false;
    bool listening = false;
    bool speaking = false;

private:
    const DesktopStageModel& m_stage;
};

// The walks' outcomes the drive would count.
struct RecordingDrive
{
    void recordLocomotionOutcome(DesktopLocomotionOutcome outcome, const QDateTime&)
    {
        outcomes.push_back(outcome);
    }
    std::vector<DesktopLocomotionOutcome> outcomes;
};

// Moves the stage to the named screen as the shell's overlay controller does, and measures the
// Dock there again.
class MigratingOverlay final : public OverlayHost
{
public:
    explicit MigratingOverlay(DesktopStageModel& stage) : m_stage(stage) {}
    void rebuildOverlay() override {}
    void migrateOverlay(const QString& screenName) override
    {
        migrations << screenName;
        m_stage.setDesktopCurrentDisplay(screenName);
        if (afterMigration)
            afterMigration();
    }
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override {}
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}

    QStringList migrations;
    std::function<void()> afterMigration;

private:
    DesktopStageModel& m_stage;
};

// A screen whose visible frame leaves `bottomPanel` points to a bottom panel spanning
// `panelSpan` (left and right from the screen's left edge).
inline ScreenInfo screenWithBottomPanel(const QString& name, const QRectF& frame, double bottomPanel,
                                        std::optional<std::pair<double, double>> panelSpan)
{
    ScreenInfo screen = SimScreenProvider::makeScreen(name, frame, EdgeInsets{.bottom = bottomPanel});
    if (bottomPanel > 0)
        screen.bottomPanelSpan = panelSpan;
    return screen;
}

class LocomotionTest : public LocomotionRoutineTest
{
public:
    static inline const QString mainScreenName = QStringLiteral("DP-1");
    static constexpr double dockThickness = 70;

    // The journal stage-presence changes are recorded in; none unless a test reads it.
    explicit LocomotionTest(PlumoraDiagnosticsStore* journal = nullptr) : presenceJournal(journal)
    {
        ScreenInfo main = screenWithBottomPanel(mainScreenName, QRectF(0, 0, 1512, 1014), dockThickness,
                                                std::pair{500.0, 1100.0});
        main.isMain = true;
        main.isBuiltIn = true;
        screens.setScreens({main});
        QObject::connect(&locomotion, &DesktopLocomotionController::locomotionOutcomeRecorded,
                         [this](DesktopLocomotionOutcome outcome, const QDateTime& at) {
                             drive.recordLocomotionOutcome(outcome, at);
                         });
        joinOverlay(overlay);
        overlay.afterMigration = [this] { locomotion.refreshWalkablePlatforms(); };
        loadPackWithScene(scene, zuvaPack());
        placeIn(CompanionPlacement::desktop);
        locomotion.refreshWalkablePlatforms();
    }
    // The migrating overlay goes before the harness's relay.
    ~LocomotionTest() override { overlayJoined.reset(); }

    DesktopTravelPlan plan(double target, double duration, DesktopTravelPace pace = DesktopTravelPace::walk)
    {
        return DesktopTravelPlan{target, pace, duration, std::nullopt};
    }

    SeededRandomSource random{5};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    SimScreenProvider screens;
    DesktopFigureSettling settling{{stage, scene, playback, resolution}};
    PlacementTestParts placementParts{*this, settling};
    PlacementModel placement{
        placementParts.parts({.random = &random, .resolution = &resolution, .screens = &screens})};
    DesktopTravelPlanner planner{{.stage = stage,
                                  .scene = scene,
                                  .random = random,
                                  .autonomy = fakes.autonomy,
                                  .memory = fakes.contextMemory}};
    FakeAutonomyFacts facts{stage};
    DesktopLocomotionAutonomyFactsRelay::Joined factsJoined{autonomyFacts, facts};
    RecordingDrive drive;
    MigratingOverlay overlay{stage};
    PlumoraDiagnosticsStore* presenceJournal;
    DesktopLocomotionController locomotion{locomotionPartsOver(*this, random, presenceJournal)};
};

} // namespace plumora::testing
