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
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationScheduler.h"
#include "PlumoraApp/Shell/ShellStartUpServices.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"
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
    }
    void TearDown() override
    {
        scheduler.reset();
        delegate.reset();
        model.reset();
    }

    // Builds the model again as a launch naming `scenario` builds it: with that scenario's
    // fixture friends in place of the hosted service.
    void rebuildModelFor(const QString& scenario)
    {
        scheduler.reset();
        delegate.reset();
        model.reset();
        AppModelEnvironment env = environment();
        env.processEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), scenario);
        model = std::make_unique<AppModel>(env);
        model->onboardingParts().session->preAuthIntroShownThisLaunch = true;
    }
    PlumoraAutomationFriendsService& fixture() const
    {
        return *model->socialSubsystemParts().friends->automationService;
    }
    QUuid firstFixtureFriendship() const { return fixture().friendshipOrder().front(); }
    // Runs one of the fixture service's calls to its end, as the program's tasks do.
    template <typename Call> void callFixture(Call call)
    {
        bool done = false;
        startTask(clock, nullptr, QStringLiteral("fixture call"), [&](TaskContext context) -> QCoro::Task<> {
            co_await call(context);
            done = true;
        });
        ASSERT_TRUE(done);
    }
    // The last line whose event is `event`.
    QString lineOf(const QString& event) const
    {
        const QStringList all = lines();
        for (qsizetype index = all.size() - 1; index >= 0; --index)
            if (all[index].section(QLatin1Char(' '), 0, 0) == event)
                return all[index];
        return {};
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

    // Builds the delegate and the scheduler as the shell does, and launches the delegate.
    void launch(const std::optional<QString>& scenario, bool withStatusFile = true, bool withTray = true)
    {
        QProcessEnvironment launchEnvironment;
        if (scenario)
            launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"), *scenario);
        if (withStatusFile)
            launchEnvironment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_STATUS_FILE"),
                                     statusFile());
        scheduler.reset();
        delegate = std::make_unique<AppDelegate>(
            AppDelegate::Parts{.services = {clock, random, paths, *defaults, platform, configuration},
                               .model = startUp.partsOf(*model)});
        scheduler = std::make_unique<SharedMenuAutomationScheduler>(
            appModelSharedMenuAutomationParts(*model, *delegate, launchEnvironment));
        QObject::connect(delegate.get(), &AppDelegate::launched, scheduler.get(),
                         &SharedMenuAutomationScheduler::scheduleSharedMenuAutomationIfNeeded);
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
    ShellStartUpServices startUp{clock, paths};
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
    EXPECT_TRUE(model->socialSubsystemParts().friends->roster->menuFriends().isEmpty());
    EXPECT_FALSE(model->socialSubsystemParts().friends->requests->friendsAddPanelPresented());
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
    EXPECT_FALSE(delegate->statusBarController()->frame().customTopLeft());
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
    for (const char* name : {"", "Friends-Tab-Smoke", "friends-tab-smoke ", " friends-live-chat-smoke"}) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(writeOldStatus());
        scheduler.reset();
        launch(QString::fromLatin1(name));
        EXPECT_FALSE(scheduler->didScheduleSharedMenuAutomation());
        clock.advance(seconds(2));
        EXPECT_EQ(lines(), QStringList{"old run"});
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
    ASSERT_FALSE(model->socialSubsystemParts().friends->roster->menuFriends().isEmpty());
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()),
              QStringLiteral("authenticated_baseline_leaked_roster"));

    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()), std::nullopt);

    model->socialSubsystemParts().friends->transcripts->reset({{QStringLiteral("basil#1001"), {}}}, {});
    EXPECT_EQ(friendsTabBaselineFault(harness.parts()),
              QStringLiteral("authenticated_baseline_leaked_transcript"));
    model->socialSubsystemParts().friends->transcripts->reset({}, {});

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

// The three friends runs over their fixture friend, on the program's composition.

TEST_F(SharedMenuAutomationOnTheModel, TheGiftCooldownRunCreditsOneGiftShowsTheCooldownAndRefusesTheRepeat)
{
    rebuildModelFor(QStringLiteral("friends-gift-cooldown-smoke"));
    launch(QStringLiteral("friends-gift-cooldown-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "automation_profile_ready", "menu_show_requested", "menu_presented",
                                    "friends_tab_requested", "friend_gift_send_requested", "friend_gift_sent",
                                    "friend_gift_repeat_send_requested", "friend_gift_cooldown_visible",
                                    "companion_tab_requested", "completed"}))
        << lines().join(QLatin1Char('\n')).toStdString();
    // The cooldown's value keeps its blank; the snapshot follows it.
    EXPECT_TRUE(lineOf(QStringLiteral("friend_gift_sent"))
                    .startsWith(QStringLiteral("friend_gift_sent cooldown=24h 0m active=")))
        << lineOf(QStringLiteral("friend_gift_sent")).toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("friend_gift_cooldown_visible"))
                    .startsWith(QStringLiteral("friend_gift_cooldown_visible cooldown=24h 0m active=")));
    EXPECT_TRUE(lineOf(QStringLiteral("friend_gift_repeat_send_requested"))
                    .endsWith(QStringLiteral(" status=Next gift to Basil in 24h 0m")));

    const PlumoraMenuFriend row = model->socialSubsystemParts().friends->roster->menuFriends().first();
    EXPECT_EQ(row.giftStreak, 1);
    EXPECT_TRUE(row.giftSentToday);
    EXPECT_EQ(giftMarkerBodies(scheduler->harness().parts(), row.id, row.displayName),
              QStringList{QStringLiteral("Sent a gift to Basil 🎁")});
    EXPECT_EQ(model->menuParts().menu->activeMenuTab(), PlumoraMenuTab::companion);
    EXPECT_FALSE(model->menuParts().menu->menuPresented());
}

TEST_F(SharedMenuAutomationOnTheModel, TheLiveChatRunSeesTheStoredMessageThenTheFriendsReply)
{
    rebuildModelFor(QStringLiteral("friends-live-chat-smoke"));
    launch(QStringLiteral("friends-live-chat-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "automation_profile_ready", "menu_show_requested", "menu_presented",
                                    "friends_tab_requested", "friend_chat_open_requested",
                                    "friend_chat_initial_message_visible", "friend_chat_live_update_visible",
                                    "friend_chat_closed", "companion_tab_requested", "completed"}))
        << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("friend_chat_initial_message_visible"))
                    .contains(QStringLiteral(" transcriptCount=1 ")));
    EXPECT_TRUE(lineOf(QStringLiteral("friend_chat_live_update_visible"))
                    .contains(QStringLiteral(" transcriptCount=2 ")));
    EXPECT_FALSE(model->socialSubsystemParts().friends->selection->selectedFriendChatID());
    // The shortened pause stays for the rest of the launch.
    EXPECT_EQ(model->socialSubsystemParts().friends->hydration->friendMessagePollingInterval(),
              std::chrono::milliseconds(120));
}

TEST_F(SharedMenuAutomationOnTheModel, TheEmojiSendRunDeliversAHeartFollowsTheMotionAndRefusesTheRepeat)
{
    rebuildModelFor(QStringLiteral("friends-emoji-send-smoke"));
    launch(QStringLiteral("friends-emoji-send-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    // The panel stayed open on the chat through the motion, so nothing is reopened.
    EXPECT_EQ(words(), (QStringList{"scheduled", "starting", "automation_profile_ready",
                                    "automation_profile_ready", "menu_show_requested", "menu_presented",
                                    "friends_tab_requested", "friend_chat_open_requested",
                                    "friend_chat_initial_message_visible", "friend_emoji_send_requested",
                                    "friend_emoji_motion_started", "friend_emoji_motion_departing",
                                    "friend_emoji_motion_completed", "friend_emoji_sent",
                                    "friend_emoji_repeat_send_requested", "friend_emoji_cooldown_visible",
                                    "friend_chat_closed", "companion_tab_requested", "completed"}))
        << lines().join(QLatin1Char('\n')).toStdString();
    const QString sent = lineOf(QStringLiteral("friend_emoji_sent"));
    const int sentRemaining = sent.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('='), 1).toInt();
    EXPECT_GT(sentRemaining, 90) << sent.toStdString();
    EXPECT_LE(sentRemaining, 120) << sent.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("friend_emoji_send_requested"))
                    .endsWith(QStringLiteral(" delivered \u2764\uFE0F to Basil")))
        << lineOf(QStringLiteral("friend_emoji_send_requested")).toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("friend_emoji_repeat_send_requested"))
                    .endsWith(QStringLiteral(" status=Emoji delivery is cooling down for Basil")));
    const QString friendID = model->socialSubsystemParts().friends->roster->menuFriends().first().id;
    EXPECT_TRUE(
        model->socialSubsystemParts().emoji->sending->isFriendEmojiCoolingDown(friendID, clock.now()));
    EXPECT_TRUE(model->socialSubsystemParts().emoji->sendMotion->pendingFriendEmojiSendMotions().empty());
    EXPECT_EQ(
        model->socialSubsystemParts().emoji->sending->friendEmojiCooldownRemaining(friendID, clock.now()) > 0,
        true);
}

// The failures a fixture makes cheap: a roster of more than one friend, a reply already in, a
// cooldown left from an earlier send. Each stops its run before anything is sent.
TEST_F(SharedMenuAutomationOnTheModel, ARosterOfSeveralFriendsStopsEveryFriendsRunAtTheFriendsTab)
{
    for (const char* scenario :
         {"friends-gift-cooldown-smoke", "friends-live-chat-smoke", "friends-emoji-send-smoke"}) {
        SCOPED_TRACE(scenario);
        // The gating fixture's three friends stand in for a fixture with more than one.
        rebuildModelFor(QStringLiteral("friends-emoji-matrix-smoke"));
        launch(QString::fromLatin1(scenario));
        ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(words().last(), QStringLiteral("failed friends_tab_or_roster_timeout"));
        EXPECT_EQ(words().at(words().size() - 2), QStringLiteral("friends_tab_requested"));
        EXPECT_FALSE(model->socialSubsystemParts().friends->selection->selectedFriendChatID());
        for (const PlumoraMenuFriend& row : model->socialSubsystemParts().friends->roster->menuFriends())
            EXPECT_EQ(row.giftStreak, 0) << "a gift went out";
    }
}

TEST_F(SharedMenuAutomationOnTheModel, AReplyAlreadyInTheChatFailsTheFirstTranscriptCheck)
{
    for (const char* scenario : {"friends-live-chat-smoke", "friends-emoji-send-smoke"}) {
        SCOPED_TRACE(scenario);
        rebuildModelFor(QString::fromLatin1(scenario));
        // The chat was polled before the run, long enough ago for the friend's answer to be seen.
        const QDateTime since = clock.now().addSecs(-60);
        ASSERT_NO_FATAL_FAILURE(callFixture([&](TaskContext context) -> QCoro::Task<> {
            (void)co_await fixture().listFriendMessages(context, firstFixtureFriendship(), since);
        }));
        clock.advance(seconds(1));
        ASSERT_NO_FATAL_FAILURE(callFixture([&](TaskContext context) -> QCoro::Task<> {
            (void)co_await fixture().listFriendMessages(context, firstFixtureFriendship(), since);
        }));
        launch(QString::fromLatin1(scenario));
        ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(words().last(), QStringLiteral("failed friend_chat_initial_message_timeout"));
        EXPECT_TRUE(lines().last().contains(QStringLiteral(" transcriptCount=2 ")));
    }
}

TEST_F(SharedMenuAutomationOnTheModel, ACooldownLeftFromAnEarlierSendStopsTheRunBeforeAnySend)
{
    rebuildModelFor(QStringLiteral("friends-gift-cooldown-smoke"));
    ASSERT_NO_FATAL_FAILURE(callFixture([&](TaskContext context) -> QCoro::Task<> {
        (void)co_await fixture().recordGiftSent(context, firstFixtureFriendship(), QString(), QString());
    }));
    launch(QStringLiteral("friends-gift-cooldown-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words().last(), QStringLiteral("failed friend_gift_preexisting_cooldown"));
    EXPECT_FALSE(words().contains(QStringLiteral("friend_gift_send_requested")));
    EXPECT_EQ(model->socialSubsystemParts().friends->roster->menuFriends().first().giftStreak, 1)
        << "a second gift went out";

    rebuildModelFor(QStringLiteral("friends-emoji-send-smoke"));
    ASSERT_NO_FATAL_FAILURE(callFixture([&](TaskContext context) -> QCoro::Task<> {
        (void)co_await fixture().sendFriendEmojiDelivery(
            context, firstFixtureFriendship(),
            *PlumoraFriendEmojiCatalog::emojiWithSymbol(QStringLiteral("\u2764\uFE0F")),
            QStringLiteral("mochi"), QStringLiteral("Mochi"), 120);
    }));
    launch(QStringLiteral("friends-emoji-send-smoke"));
    ASSERT_TRUE(runUntilFinished()) << lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(words().last(), QStringLiteral("failed friend_emoji_preexisting_cooldown"));
    EXPECT_FALSE(words().contains(QStringLiteral("friend_chat_open_requested")));
}

TEST(SharedMenuFriendsGiftCooldownValue, IsTheGiftLabelOfTheSecondsLeftRoundedUp)
{
    const struct
    {
        double remaining;
        const char* value;
    } rows[] = {{86400, "24h 0m"}, {86399.2, "24h 0m"}, {86399, "23h 59m"}, {3599.5, "1h 0m"},
                {59.2, "1m 0s"},   {0.4, "1s"},         {245, "4m 5s"},     {9, "9s"}};
    for (const auto& row : rows)
        EXPECT_EQ(friendGiftCooldownValue(row.remaining), QLatin1String(row.value)) << row.remaining;
}

} // namespace
} // namespace plumora::testing
