#include "PlumoraApp/Desktop/Locomotion/LocomotionHarness.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// What the journal hands on to error reporting.
class PresenceReports final : public DiagnosticsReportSink
{
public:
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        if (message != QLatin1String("desktop_stage_presence_changed"))
            return;
        EXPECT_EQ(level, PlumoraDiagnosticsLogLevel::info);
        EXPECT_EQ(category, QStringLiteral("lifecycle"));
        presences << metadata->at(QStringLiteral("presence"));
        progresses << metadata->at(QStringLiteral("progress"));
    }
    QStringList presences;
    QStringList progresses;
};

class FakePresenceFacts final : public DesktopStagePresenceFacts
{
public:
    bool companionSwapRunning() const override { return swap; }
    bool swap = false;
};

// The journal, made before the locomotion harness that records in it.
struct PresenceJournal
{
    QTemporaryDir folder;
    AppPaths paths = AppPaths::underRoot(folder.path());
    PresenceReports reports;
    PlumoraDiagnosticsStore journal{paths, &reports};
};

class StagePresence : protected PresenceJournal, public LocomotionTest
{
protected:
    StagePresence() : LocomotionTest(&journal) {}
    DesktopStagePresenceEnforcement enforce()
    {
        std::optional<DesktopStagePresenceEnforcement> answer;
        const auto task = run([this, &answer](TaskContext context) -> QCoro::Task<> {
            answer = co_await locomotion.stagePresence().enforceDesktopStagePresence(context);
        });
        EXPECT_TRUE(advanceUntilFinished(task));
        return *answer;
    }

    FakePresenceFacts presenceFacts;
    DesktopStagePresenceFactsRelay::Joined presenceFactsJoined{stagePresenceFacts, presenceFacts};
};

TEST_F(StagePresence, TheFirstCheckOnStageRecordsOnstageOnce)
{
    standAt(0.4712);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::proceed);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::proceed);
    EXPECT_EQ(locomotion.stagePresence().desktopStagePresence(), DesktopStagePresence::onstage());
    EXPECT_EQ(reports.presences, QStringList{QStringLiteral("onstage")});
    EXPECT_EQ(reports.progresses, QStringList{QStringLiteral("0.47")});
}

TEST_F(StagePresence, ALoadingSceneKeepsTheLoopWaiting)
{
    scene.setCompanionScene(nullptr);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::notReady);
    EXPECT_EQ(reports.presences, QStringList{QStringLiteral("offstage_sceneLoading")});
}

TEST_F(StagePresence, TheNotchWinsOverAMissingCompanion)
{
    scene.setSelectedPack(std::nullopt);
    placeIn(CompanionPlacement::notch);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::proceed);
    EXPECT_EQ(locomotion.stagePresence().desktopStagePresence(),
              DesktopStagePresence::offstage(DesktopOffstageReason::notchPlacement));
}

TEST_F(StagePresence, ASwapOrSuppressionKeepsTheFigureOffWithoutWaiting)
{
    presenceFacts.swap = true;
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::proceed);
    fakes.conditions.suppressed = true;
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::proceed);
    EXPECT_EQ(reports.presences,
              QStringList({QStringLiteral("offstage_companionSwap"), QStringLiteral("offstage_suppressed")}));
}

struct EntryCase
{
    const char* name;
    double progress;
    double low;
    double high;
};

class StageEntry : public StagePresence, public ::testing::WithParamInterface<EntryCase>
{
};

// A figure set beyond a stage edge runs back in.
TEST_P(StageEntry, AFigureBeyondAnEdgeRunsBackIn)
{
    screens.setScreens({SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 944))});
    locomotion.refreshWalkablePlatforms();
    standAt(GetParam().progress);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::enteredStage);
    EXPECT_GE(stage.desktopCompanionProgress(), GetParam().low);
    EXPECT_LE(stage.desktopCompanionProgress(), GetParam().high);
    EXPECT_EQ(reports.presences, QStringList({QStringLiteral("entering"), QStringLiteral("onstage")}));
    EXPECT_EQ(drive.outcomes, std::vector{DesktopLocomotionOutcome::freeRoam});
}

INSTANTIATE_TEST_SUITE_P(Cases, StageEntry,
                         ::testing::Values(EntryCase{"beyondTheRightEdge", 1.08, 0.58, 0.82},
                                           EntryCase{"beyondTheLeftEdge", -0.1, 0.18, 0.42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StagePresence, AnInterruptedEntryStaysEnteringAndTriesAgain)
{
    standAt(1.1);
    std::optional<DesktopStagePresenceEnforcement> answer;
    const auto task = run([this, &answer](TaskContext context) -> QCoro::Task<> {
        answer = co_await locomotion.stagePresence().enforceDesktopStagePresence(context);
    });
    // Taken while it turns toward the stage.
    advanceSeconds(0.05);
    stage.setDesktopIsDragging(true);
    ASSERT_TRUE(advanceUntilFinished(task));
    EXPECT_EQ(answer, DesktopStagePresenceEnforcement::enteredStage);
    EXPECT_EQ(locomotion.stagePresence().desktopStagePresence(), DesktopStagePresence::entering());
    stage.setDesktopIsDragging(false);
    EXPECT_EQ(enforce(), DesktopStagePresenceEnforcement::enteredStage);
    EXPECT_EQ(locomotion.stagePresence().desktopStagePresence(), DesktopStagePresence::onstage());
}

} // namespace
} // namespace plumora::testing
