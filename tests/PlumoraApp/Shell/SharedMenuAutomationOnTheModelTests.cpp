// The shared-menu scenarios on the program's own composition: the scheduler built over the real
// model and the delegate's tray panel, as the shell builds it, on the Sim platform and a virtual
// clock.

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationScheduler.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>

namespace plumora::testing {
namespace {

class SharedMenuAutomationOnTheModel : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        platform = makeSimPlatformServices(clock, &sim);
        readTestPacks();
        model = std::make_unique<AppModel>(environment());
        // The program's own environment carries the scenario, which keeps the companion picker
        // from opening; this model's does not, so the picker counts as offered already.
        model->onboardingParts().session->preAuthIntroShownThisLaunch = true;
        delegate = std::make_unique<AppDelegate>(
            AppServices{clock, random, paths, *defaults, platform, configuration});
    }
    void TearDown() override
    {
        scheduler.reset();
        delegate.reset();
        model.reset();
    }

    QString statusFile() const { return root.path() + QStringLiteral("/shared-menu.log"); }
    QStringList lines() const
    {
        QFile file(statusFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        result.removeAll(QString());
        return result;
    }
    // Each line's event word ("failed" and its reason together).
    QStringList words() const
    {
        QStringList result;
        for (const QString& line : lines()) {
            const QStringList parts = line.split(QLatin1Char(' '));
            result.append(parts.first() == QStringLiteral("failed") ? parts.mid(0, 2).join(QLatin1Char(' '))
                                                                    : parts.first());
        }
        return result;
    }
    void writeOldStatus() const
    {
        QFile file(statusFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old run\n");
    }

    // Builds the scheduler as the shell does and launches the delegate with it in its parts.
    void launch(const std::optional<QString>& scenario, bool withStatusFile = true, bool withTray = true)
    {
        QProcessEnvironment launchEnvironment;
        if (scenario)
            launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), *scenario);
        if (withStatusFile)
            launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"),
                                     statusFile());
        scheduler = std::make_unique<SharedMenuAutomationScheduler>(
            appModelSharedMenuAutomationParts(*model, *delegate, launchEnvironment));
        ShellModelParts parts = appModelShellParts(*model, nullptr, nullptr);
        parts.sharedMenuAutomation = scheduler.get();
        delegate->setModelParts(parts);
        if (withTray)
            delegate->applicationDidFinishLaunching();
        else
            scheduler->scheduleSharedMenuAutomationIfNeeded();
    }

    // Advances the clock in small steps, delivering queued reports between them, until the run
    // has written its last line or `limit` seconds have passed.
    bool runUntilFinished(const QString& lastWord = QStringLiteral("completed"), double limit = 40)
    {
        const auto finished = [&] {
            const QStringList all = words();
            return !all.isEmpty() &&
                   (all.last() == lastWord || all.last().startsWith(QStringLiteral("failed")) ||
                    all.last() == QStringLiteral("menu_present_timeout"));
        };
        for (double spent = 0; spent <= limit; spent += 0.02) {
            for (int hop = 0; hop < 4; ++hop)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            if (finished())
                return true;
            clock.advance(seconds(0.02));
        }
        return finished();
    }

    SimPlatform sim;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<SharedMenuAutomationScheduler> scheduler;
};

TEST_F(SharedMenuAutomationOnTheModel, TheFriendsTabRunReachesThePanelTheMenuAndTheFriends)
{
    launch(QStringLiteral("friends-tab-smoke"));
    EXPECT_EQ(words(), QStringList{"scheduled"});
    clock.advance(std::chrono::milliseconds(899));
    EXPECT_EQ(words(), QStringList{"scheduled"}) << "the run started before its settling delay";

    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "menu_show_requested", "menu_presented", "friends_tab_requested",
                                    "friends_baseline_verified", "friends_add_panel_opened",
                                    "friends_add_panel_closed", "companion_tab_requested", "completed"}))
        << lines().join(QLatin1Char('\n')).toStdString();
    // The hosted friends service answers nothing here, and the baseline holds all the same.
    EXPECT_TRUE(model->friendsParts().roster->menuFriends().isEmpty());
    EXPECT_FALSE(model->friendsParts().requests->friendsAddPanelPresented());
    EXPECT_EQ(model->stateParts().access->userProfile().displayName, QStringLiteral("Automation"));
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::companion);
    EXPECT_FALSE(model->menuParts().menu->menuPresented());
    EXPECT_TRUE(lines().last().contains(QStringLiteral(" plumoraID=automation#4242 status=")));
}

TEST_F(SharedMenuAutomationOnTheModel, TheMenuDragRunMovesThePanelAndLeavesNoCustomPlace)
{
    launch(QStringLiteral("menu-drag-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "menu_show_requested", "menu_presented", "menu_drag_completed",
                                    "menu_closed_after_drag", "menu_reopen_persisted", "menu_reset_completed",
                                    "menu_reopen_default", "completed"}))
        << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(delegate->statusBarController()->customMenuTopLeft());
    EXPECT_FALSE(defaults->contains(QStringLiteral("plumora.statusMenu.customTopLeft.x")));
}

TEST_F(SharedMenuAutomationOnTheModel, WithoutATrayTheQuestsRunReportsTheTimeOutWithoutFailedLines)
{
    launch(QStringLiteral("quests-tab-smoke"), true, /*withTray=*/false);
    ASSERT_TRUE(runUntilFinished(QStringLiteral("menu_present_timeout")));
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "menu_show_requested", "menu_present_timeout"}));
}

TEST_F(SharedMenuAutomationOnTheModel, NamesThatAreNotARunnableScenarioScheduleNothing)
{
    for (const char* name : {"", "Friends-Tab-Smoke", "friends-tab-smoke ", "friends-live-chat-smoke"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(writeOldStatus());
        scheduler.reset();
        launch(QString::fromLatin1(name));
        EXPECT_FALSE(scheduler->didScheduleSharedMenuAutomation());
        clock.advance(seconds(2));
        EXPECT_EQ(lines(), QStringList{"old run"});
        delegate = std::make_unique<AppDelegate>(
            AppServices{clock, random, paths, *defaults, platform, configuration});
    }
}

// The friends-tab run's baseline, checked on the model's own friends state: the guest's sample
// friends, an empty transcript entry and friend IDs other than the fixture's each fail it.
TEST_F(SharedMenuAutomationOnTheModel, TheFriendsBaselineNamesTheFirstThingThatLeaked)
{
    launch(QStringLiteral("friends-tab-smoke"), true, /*withTray=*/false);
    const SharedMenuAutomationHarness& harness = scheduler->harness();
    AccessModel& access = *model->stateParts().access;

    // Before the fixture user, the guest's seed data fills the roster and the transcripts.
    ASSERT_FALSE(model->friendsParts().roster->menuFriends().isEmpty());
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()),
              QStringLiteral("authenticated_baseline_leaked_roster"));

    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()), std::nullopt);

    model->friendsParts().transcripts->reset({{QStringLiteral("tamsin#1001"), {}}}, {});
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()),
              QStringLiteral("authenticated_baseline_leaked_transcript"));
    model->friendsParts().transcripts->reset({}, {});

    PlumoraUserProfile profile = access.userProfile();
    profile.plumoraUsername = QStringLiteral("Automation");
    access.setUserProfile(profile);
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()), std::nullopt) << "the name is compared lower-cased";
    profile.plumoraDiscriminator = 42;
    access.setUserProfile(profile);
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()), QStringLiteral("plumora_id_missing"));
    profile.plumoraDiscriminator.reset();
    access.setUserProfile(profile);
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()), QStringLiteral("plumora_id_missing"));
}

TEST_F(SharedMenuAutomationOnTheModel, ASecondCallInTheSameLaunchSchedulesNothingMore)
{
    launch(QStringLiteral("friends-tab-smoke"));
    scheduler->scheduleSharedMenuAutomationIfNeeded();
    EXPECT_EQ(words(), QStringList{"scheduled"});
}

TEST_F(SharedMenuAutomationOnTheModel, WithoutAStatusFileTheRunStillTakesItsSteps)
{
    launch(QStringLiteral("friends-tab-smoke"), /*withStatusFile=*/false);
    for (double spent = 0; spent < 6; spent += 0.02) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        clock.advance(seconds(0.02));
    }
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(model->stateParts().access->userProfile().displayName, QStringLiteral("Automation"));
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::companion);
    EXPECT_FALSE(model->menuParts().menu->menuPresented());
}

} // namespace
} // namespace plumora::testing
