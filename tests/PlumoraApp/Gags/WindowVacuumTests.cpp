#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Gags/GagsFixture.h"
#include "PlumoraApp/Gags/WindowVacuumSession.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/Capture/SimWindowSnapshotter.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"

namespace plumora::testing {
namespace {

using Messages = std::vector<QString>;

const QString kVacuumClip = QStringLiteral("doru_vacuum_suck_A");
constexpr std::uint32_t kTarget = 11;
const QRectF kTargetFrame(200, 150, 800, 600);

WindowListEntry otherProgramsWindow(std::uint32_t id, QRectF frame)
{
    WindowListEntry entry;
    entry.windowID = id;
    entry.ownerProcessID = 4242;
    entry.ownerApplicationName = QStringLiteral("Notes");
    entry.frame = frame;
    return entry;
}

class WindowVacuum : public GagsOnModel
{
protected:
    void SetUp() override
    {
        GagsOnModel::SetUp();
        windows().setWindows({otherProgramsWindow(kTarget, kTargetFrame)});
        snapshots().setWindowColor(kTarget, Qt::darkCyan);
    }

    WindowVacuumSession& vacuum() { return *model->gagsParts().windowVacuum; }
    SimWindowListSource& windows() { return static_cast<SimWindowListSource&>(*platform.windowList); }
    SimWindowSnapshotter& snapshots()
    {
        return static_cast<SimWindowSnapshotter&>(*platform.windowSnapshots);
    }
    bool stageShowsFlight()
    {
        return model->desktopSubsystemParts().stage->desktopStageState->mountedLayers().contains(
            QStringLiteral("windowVacuum"));
    }
    void setFlag(PlumoraFeatureAvailability availability)
    {
        AppSettingsModel& settings = *model->settingsParts().settings;
        PlumoraFeatureFlags flags = settings.featureFlags();
        flags.windowVacuum = availability;
        settings.setFeatureFlags(flags);
    }
    // What the special-event runner does for a clip: claim the figure, then hand the clip over.
    std::uint64_t beginClip(const QString& clip = kVacuumClip, bool isDev = true)
    {
        const std::uint64_t sequence = stage().beginDesktopMotionSequence();
        vacuum().begin(clip, sequence, isDev);
        return sequence;
    }
    Messages vacuumMessages()
    {
        Messages messages;
        for (const JournalEntry& entry : readJournal(*diagnostics))
            if (entry.message.startsWith(QStringLiteral("window_vacuum")))
                messages.push_back(entry.message + QLatin1Char(':') +
                                   entry.metadata.value(QStringLiteral("reason")).toString());
        return messages;
    }
};

TEST_F(WindowVacuum, TheDeveloperTilesRunPlaysTheClipAndSucksTheWindowIntoTheMouth)
{
    model->desktopAutonomyParts().autonomy->specialEvents().devTriggerWindowVacuum();
    EXPECT_TRUE(playedClip(QStringLiteral("vacuum_suck")));
    ASSERT_TRUE(vacuum().owningSequenceID());
    EXPECT_FALSE(vacuum().flying()) << "the lead comes first";
    run(1.45);
    EXPECT_FALSE(vacuum().flying());
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 0.2));

    const auto& flight = *vacuum().flight();
    // The overlay starts below the top panel (24 points).
    EXPECT_EQ(flight.sourceRect, QRectF(200, 126, 800, 600));
    EXPECT_DOUBLE_EQ(flight.duration, 2.0);
    EXPECT_TRUE(stageShowsFlight());
    EXPECT_TRUE(vacuum().holdsSnapshot());
    EXPECT_EQ(snapshots().minimized(), std::vector<std::uint32_t>{kTarget})
        << "minimised as the flight starts";
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_started:")});
    for (const JournalEntry& entry : readJournal(*diagnostics)) {
        if (entry.message == QStringLiteral("window_vacuum_started")) {
            EXPECT_EQ(entry.category, QStringLiteral("desktop"));
        }
    }

    ASSERT_TRUE(runUntil([&] { return !vacuum().flying(); }, 2.1));
    EXPECT_FALSE(stageShowsFlight());
    EXPECT_FALSE(vacuum().holdsSnapshot()) << "no picture of the window outlives its flight";
    EXPECT_EQ(vacuumMessages().size(), 1u) << "no completion event";
    EXPECT_EQ(snapshots().minimized().size(), 1u);
}

TEST_F(WindowVacuum, TheRunnersClipEndCancelsOnlyTheVacuumItStarted)
{
    const std::uint64_t sequence = beginClip();
    run(1.6);
    ASSERT_TRUE(vacuum().flying());
    vacuum().specialEventClipEnded(sequence + 100);
    EXPECT_TRUE(vacuum().flying());
    vacuum().specialEventClipEnded(sequence);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_FALSE(vacuum().owningSequenceID());
}

TEST_F(WindowVacuum, AnotherSpecialEventClipEndsAFlightSilently)
{
    beginClip();
    run(1.6);
    ASSERT_TRUE(vacuum().flying());
    const std::size_t events = vacuumMessages().size();
    beginClip(QStringLiteral("doru_siren_A"));
    EXPECT_FALSE(vacuum().flying());
    EXPECT_FALSE(vacuum().holdsSnapshot());
    run(3);
    EXPECT_EQ(vacuumMessages().size(), events);
}

TEST_F(WindowVacuum, TheClipMarkerIsCaseSensitive)
{
    beginClip(QStringLiteral("doru_VACUUM_SUCK_A"));
    run(2);
    EXPECT_EQ(snapshots().snapshotRequests(), 0);
    EXPECT_TRUE(vacuumMessages().empty());
}

TEST_F(WindowVacuum, ADeveloperRunSkipsOnlyTheFeatureCheck)
{
    setFlag(PlumoraFeatureAvailability::visibleDisabled);
    beginClip(kVacuumClip, false);
    run(2);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_EQ(snapshots().snapshotRequests(), 0);
    EXPECT_TRUE(vacuumMessages().empty());

    beginClip(kVacuumClip, true);
    EXPECT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));

    static_cast<SimAccessibilitySettings&>(*platform.accessibility).setReduceMotion(true);
    beginClip(kVacuumClip, true);
    run(2);
    EXPECT_FALSE(vacuum().flying()) << "reduce motion still applies";
}

TEST_F(WindowVacuum, WithoutAccessToOtherWindowsOnePermissionSkipIsRecorded)
{
    snapshots().setAvailable(false);
    beginClip();
    run(3);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_skipped_permission:")});
    EXPECT_EQ(snapshots().snapshotRequests(), 0);
}

TEST_F(WindowVacuum, OnlySmallWindowsOpenIsNoTarget)
{
    windows().setWindows(
        {otherProgramsWindow(kTarget, {10, 40, 239, 500}), otherProgramsWindow(12, {400, 40, 600, 159})});
    beginClip();
    run(3);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_skipped:no_target")});
}

TEST_F(WindowVacuum, AFailedSnapshotIsNoTarget)
{
    snapshots().setWindowColor(kTarget, QColor());
    windows().setWindows({otherProgramsWindow(99, kTargetFrame)}); // no picture for this one
    beginClip();
    run(3);
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_skipped:no_target")});
    EXPECT_TRUE(snapshots().minimized().empty());
}

TEST_F(WindowVacuum, ASnapshotArrivingAfterTwoSecondsStartsTheFlightAtOnce)
{
    snapshots().setHoldsSnapshots(true);
    beginClip();
    run(2);
    EXPECT_FALSE(vacuum().flying());
    const QDateTime released = clock.now();
    snapshots().releaseSnapshots();
    QCoreApplication::processEvents(); // the picture's answer arrives
    ASSERT_TRUE(vacuum().flying()) << "no further wait";
    EXPECT_EQ(clock.now(), released);
    EXPECT_EQ(vacuum().flight()->startedAt, clock.now());
}

TEST_F(WindowVacuum, ADragAtTheEndOfTheLeadInterruptsAndNothingIsMinimised)
{
    beginClip();
    run(1.4);
    stage().setDesktopIsDragging(true);
    run(0.3);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_TRUE(snapshots().minimized().empty());
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_skipped:interrupted")});
}

TEST_F(WindowVacuum, ANewerMotionDuringTheLeadInterrupts)
{
    beginClip();
    run(0.5);
    stage().beginDesktopMotionSequence();
    run(1.2);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_skipped:interrupted")});
}

TEST_F(WindowVacuum, CancelAllDuringTheFlightLeavesTheWindowMinimised)
{
    beginClip();
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));
    run(0.5);
    cancelAll();
    EXPECT_FALSE(vacuum().flying());
    EXPECT_FALSE(stageShowsFlight());
    EXPECT_FALSE(vacuum().holdsSnapshot());
    EXPECT_EQ(snapshots().minimized(), std::vector<std::uint32_t>{kTarget}) << "nothing asks it back";
    run(3);
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_started:")});
}

TEST_F(WindowVacuum, ASecondVacuumClipRestartsWithItsOwnLead)
{
    beginClip();
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));
    beginClip();
    EXPECT_FALSE(vacuum().flying());
    run(1.45);
    EXPECT_FALSE(vacuum().flying());
    EXPECT_TRUE(runUntil([&] { return vacuum().flying(); }, 0.2));
    EXPECT_EQ(vacuumMessages(),
              (Messages{QStringLiteral("window_vacuum_started:"), QStringLiteral("window_vacuum_started:")}));
}

TEST_F(WindowVacuum, WhereTheDesktopCannotGiveTheWindowBackOnlyThePictureFlies)
{
    WindowListEntry entry = otherProgramsWindow(kTarget, kTargetFrame);
    entry.canComeBackFromMinimized = false;
    windows().setWindows({entry});
    beginClip();
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));
    EXPECT_TRUE(snapshots().minimized().empty());
}

TEST_F(WindowVacuum, ARefusedMinimiseStillFlies)
{
    snapshots().setMinimizeSent(false);
    beginClip();
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));
    EXPECT_EQ(snapshots().minimized().size(), 1u);
    EXPECT_EQ(vacuumMessages(), Messages{QStringLiteral("window_vacuum_started:")});
    run(1);
    EXPECT_EQ(snapshots().minimized().size(), 1u) << "no retry";
}

TEST_F(WindowVacuum, ThePoseFollowsTheRenderClockIntoTheFallbackMouth)
{
    beginClip();
    ASSERT_TRUE(runUntil([&] { return vacuum().flying(); }, 2));
    const double start = ReferenceDate(vacuum().flight()->startedAt).secondsSinceReference();
    const VacuumFlightPose first = vacuum().pose(start, QPointF(600, 500), QSizeF(200, 300));
    EXPECT_DOUBLE_EQ(first.scale, 1);
    EXPECT_DOUBLE_EQ(first.center.x(), 600); // the source's centre
    const VacuumFlightPose end = vacuum().pose(start + 2, QPointF(600, 500), QSizeF(200, 300));
    EXPECT_DOUBLE_EQ(end.opacity, 0);
    EXPECT_NEAR(end.scale, 0.02, 1e-12);
}

} // namespace
} // namespace plumora::testing
