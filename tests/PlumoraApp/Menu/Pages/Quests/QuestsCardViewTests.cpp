// The daily quests card in the real menu surface, offscreen, over hand-made presentations: the
// timeline, the header count and rows, the day-done note and its countdown, the balance chip,
// the word-of-the-day picker, the journey-complete and locked looks, and the chest claimed
// through the real progression into the grant queue.
#include "../../MenuScaffoldTestSupport.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCardModel.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsPageParts.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/UnpaidRewards.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Shop/ShopWalletLoader.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/FixedUserCalendar.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kQuestsMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");
const QString kAda = QStringLiteral("ada-user");
const QTimeZone kQuestsViewAuckland(QByteArrayLiteral("Pacific/Auckland"));

QDateTime aucklandTime(QTime time)
{
    return QDateTime(QDate(2026, 5, 5), time, kQuestsViewAuckland);
}

PlumoraQuestSurfaceMission mission(const QString& id, bool complete = false)
{
    return {.id = id,
            .title = QStringLiteral("Quest ") + id,
            .objective = QStringLiteral("Do ") + id,
            .stateLabel = QStringLiteral("Pending"),
            .goalValue = 1,
            .isComplete = complete,
            .rewardTokens = 10};
}

PlumoraQuestSurfacePresentation tutorialDay(int day, QList<PlumoraQuestSurfaceMission> missions)
{
    PlumoraQuestSurfacePresentation presentation;
    presentation.daily = {.symbol = QStringLiteral("list.bullet.rectangle.fill"),
                          .eyebrow = QStringLiteral("TUTORIAL DAY %1").arg(day),
                          .title = QStringLiteral("Today's quests"),
                          .missions = std::move(missions),
                          .allCompleteBonusTokens = 15,
                          .tutorialDay = day};
    return presentation;
}

class QuestsCardView : public ::testing::Test
{
protected:
    QuestsCardView()
    {
        t.parts.clock.setWallTime(aucklandTime(QTime(15, 0)));
        grants.attach(collection, reveal);
        userState.setSelectedPackID(QStringLiteral("pip"));
        const QUrl page(QString::fromLatin1(QuestsPageParts::pageUrl));
        t.parts.menu->pageRegistry()->setPageModel(page, &card);
        t.parts.menu->pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::quests), page);
    }

    void showCard(const PlumoraQuestSurfacePresentation& presentation, QSize window = {448, 790})
    {
        card.present(presentation);
        ASSERT_TRUE(view.load(kQuestsMenuSurface,
                              {{"menu", QVariant::fromValue(t.parts.menu.get())},
                               {"scaffold", QVariant::fromValue(t.scaffold.get())}},
                              window));
        t.parts.menu->selectMenuTab("quests");
        ASSERT_TRUE(view.waitFor([&] { return shown("questsPage") != nullptr; }))
            << view.warnings().join('\n').toStdString();
        auto* stack = view.findItem<QQuickItem>("pageStack");
        ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    }
    void setFlag(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag, PlumoraFeatureAvailability value)
    {
        PlumoraFeatureFlags flags = t.parts.settings.featureFlags();
        flags.*flag = value;
        t.parts.settings.setFeatureFlags(flags);
        userState.setFeatureFlags(flags);
    }

    // The item of that name on the page shown (not the surface's measuring copy).
    QQuickItem* shown(const QString& name) const
    {
        QQuickItem* page =
            view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
        for (QQuickItem* item : view.findItems(name))
            if (page && page->isAncestorOf(item) && item->isVisible())
                return item;
        return nullptr;
    }
    QList<QQuickItem*> allShown(const QString& name, QQuickItem* within = nullptr) const
    {
        QQuickItem* page =
            view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
        QList<QQuickItem*> items;
        for (QQuickItem* item : view.findItems(name))
            if (page && page->isAncestorOf(item) && item->isVisible() &&
                (!within || within->isAncestorOf(item)))
                items.append(item);
        return items;
    }
    QString shownText(const QString& name) const
    {
        QQuickItem* item = shown(name);
        return item ? item->property("text").toString() : QString();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        view.clickItem(*item);
    }
    void expectNoWarnings() const
    {
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    ScaffoldTestParts t;
    FixedUserCalendar calendar{kQuestsViewAuckland};
    UserStateModel userState{
        {.clock = t.parts.clock, .defaults = *t.parts.defaults, .initialStateUserKey = kAda}};
    RewardsContext rewards{.clock = t.parts.clock,
                           .defaults = *t.parts.defaults,
                           .userState = userState,
                           .settings = t.parts.settings,
                           .calendar = calendar};
    RewardGrantQueue grants{rewards, nullptr, t.parts.shop};
    RewardRevealSession reveal{grants};
    CollectionSession collection{{.context = rewards, .grants = grants, .reveal = reveal}};
    SeededRandomSource random{7};
    // No ember streak: the claims here pay into the grant queue only.
    UnpaidRewards noEmber;
    XPAwards xp{{.clock = t.parts.clock,
                 .random = random,
                 .userState = userState,
                 .settings = t.parts.settings,
                 .ember = noEmber}};
    ProgressionModel progression{ProgressionContext{.clock = t.parts.clock,
                                                    .userState = userState,
                                                    .settings = t.parts.settings,
                                                    .xp = xp,
                                                    .grants = grants,
                                                    .ember = noEmber,
                                                    .calendar = calendar}};
    WordOfDayLanguageStore languages{{.defaults = *t.parts.defaults, .userState = userState}};
    // Without a client the wallet is never loaded: the balance is the test's.
    ShopWalletLoader wallet{
        {.clock = t.parts.clock, .userState = userState, .settings = t.parts.settings, .shop = t.parts.shop}};
    DailyQuestsCardModel card{{.shop = t.parts.shop,
                               .wallet = wallet,
                               .grants = grants,
                               .settings = t.parts.settings,
                               .userState = userState,
                               .wordOfDayLanguage = languages,
                               .progression = progression,
                               .clock = t.parts.clock,
                               .calendar = calendar}};
    QmlViewHelper view;
    // As the progression's composition joins it; last, so it leaves first.
    MissionLedgerSettlingRelay::Joined settlingJoined{userState.missionLedgerSettling(), progression};
};

TEST_F(QuestsCardView, DayFiveChecksThePassedDaysAndCentresToday)
{
    showCard(tutorialDay(5, {mission("d5-chat")}));
    expectNoWarnings();
    QQuickItem* timeline = shown("questsTimeline");
    EXPECT_EQ(timeline->property("count").toInt(), 30);
    // The days around today; the list makes the far ones as they scroll in.
    for (int day = 1; day <= 8; ++day) {
        QQuickItem* checkpoint = shown(QStringLiteral("questsCheckpoint-%1").arg(day));
        ASSERT_NE(checkpoint, nullptr) << day;
        EXPECT_EQ(!allShown("questsCheckpointBadge", checkpoint).isEmpty(), day < 5) << day;
        const double size = allShown("questsCheckpointGift", checkpoint).front()->width();
        EXPECT_EQ(size, day == 5 ? 32 : 30) << day;
        if (day >= 2) {
            const QColor link = allShown("questsTimelineLink", checkpoint->parentItem())
                                    .front()
                                    ->property("color")
                                    .value<QColor>();
            EXPECT_EQ(link.alphaF() > 0.3, day <= 5) << "green up to today, white after: day " << day;
        }
    }
    QQuickItem* today = shown("questsCheckpoint-5");
    const QPointF centre = today->mapToItem(timeline, QPointF(today->width() / 2, 0));
    EXPECT_NEAR(centre.x(), timeline->width() / 2, 1.0);
    EXPECT_EQ(shownText("questsHeaderCount"), "0/1");
}

TEST_F(QuestsCardView, AStandardDayShowsEveryDayAheadWithoutScrolling)
{
    PlumoraQuestSurfacePresentation standard = tutorialDay(1, {mission("chat")});
    standard.daily.tutorialDay.reset();
    showCard(standard);
    EXPECT_EQ(shown("questsTimeline")->property("count").toInt(), 30);
    EXPECT_EQ(shownText("questsCheckpointLabel"), "Day 1");
    EXPECT_FALSE(shown("questsCheckpointBadge"));
    for (QQuickItem* link : allShown("questsTimelineLink"))
        EXPECT_LT(link->property("color").value<QColor>().alphaF(), 0.3);
    EXPECT_EQ(shown("questsTimeline")->property("contentX").toDouble(), 0);
    EXPECT_FALSE(shown("questsChestView"));
}

TEST_F(QuestsCardView, TheHeaderCountsCompleteQuestsAndTheNoteWaitsForTheRequiredOnes)
{
    PlumoraQuestSurfaceMission optionalOpen = mission("d6-journal");
    optionalOpen.isOptional = true;
    showCard(tutorialDay(6, {mission("d6-chat", true), mission("d6-pat", true), optionalOpen}));
    EXPECT_EQ(shownText("questsHeaderCount"), "2/3");
    ASSERT_TRUE(shown("questsAllDoneNote"));
    EXPECT_EQ(shownText("questsAllDoneMessage"), "Come back tomorrow for more rewards!");
    QQuickItem* done = shown("questRow-d6-chat");
    EXPECT_TRUE(allShown("questRowTitle", done).front()->property("font").value<QFont>().strikeOut());
    EXPECT_DOUBLE_EQ(done->opacity(), 0.78);

    // Claimed but no longer complete: drawn as done, yet it neither counts nor lets the day end.
    PlumoraQuestSurfaceMission claimedOnly = mission("d6-pat");
    claimedOnly.isClaimed = true;
    card.present(tutorialDay(6, {mission("d6-chat", true), claimedOnly}));
    ASSERT_TRUE(view.waitFor([&] { return shownText("questsHeaderCount") == "1/2"; }));
    EXPECT_TRUE(allShown("questRowTitle", shown("questRow-d6-pat"))
                    .front()
                    ->property("font")
                    .value<QFont>()
                    .strikeOut());
    EXPECT_FALSE(shown("questsAllDoneNote"));
    expectNoWarnings();
}

// A panel held short by a small screen: a long day's quests and the all-done note below them
// scroll into view instead of being cut at the panel's foot.
TEST_F(QuestsCardView, ADayTallerThanThePanelScrollsToItsAllDoneNote)
{
    // 1280 by 800 under a 24-pixel top panel, and the panel as tall as that screen lets it be.
    const ScreenInfo screen =
        SimScreenProvider::makeScreen(QStringLiteral("main"), QRectF(0, 0, 1280, 800), EdgeInsets{.top = 24});
    t.parts.screens.setScreens({screen});
    QList<PlumoraQuestSurfaceMission> missions;
    for (const char* id : {"d6-a", "d6-b", "d6-c", "d6-d", "d6-e", "d6-f", "d6-g", "d6-h", "d6-i", "d6-j",
                           "d6-k", "d6-l", "d6-m", "d6-n"})
        missions.append(mission(QString::fromLatin1(id), true));
    showCard(tutorialDay(6, missions), {448, int(PlumoraMenuMetrics::maximumMenuHeight(screen))});
    auto* scroller = shown("questsScroller");
    ASSERT_TRUE(scroller);
    EXPECT_LE(shown("questsPage")->height(), t.parts.menu->lifecycle()->tabContentRoom())
        << "the page outgrows the panel";
    QQuickItem* note = shown("questsAllDoneNote");
    ASSERT_TRUE(note);
    ASSERT_TRUE(view.waitFor([&] { return scroller->property("interactive").toBool(); }))
        << "the page does not scroll: content " << scroller->property("contentHeight").toReal() << " in "
        << scroller->height();
    const auto noteBottomInScroller = [&] {
        return note->mapToItem(scroller, QPointF(0, note->height())).y();
    };
    EXPECT_GT(noteBottomInScroller(), scroller->height()) << "the note was in view before scrolling";

    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    scroller->setProperty("contentY", end);
    EXPECT_LE(noteBottomInScroller(), scroller->height()) << "scrolled to the end, the note is still cut";
    expectNoWarnings();
}

TEST_F(QuestsCardView, ASealingDaySaysTheChestIsSealedOnceDone)
{
    showCard(tutorialDay(5, {mission("d5-chat")}));
    EXPECT_FALSE(shown("questsAllDoneNote")) << "not done yet: no note at all";
    card.present(tutorialDay(5, {mission("d5-chat", true)}));
    ASSERT_TRUE(view.waitFor([&] { return shown("questsAllDoneNote") != nullptr; }));
    EXPECT_EQ(shownText("questsAllDoneMessage"),
              QString::fromUtf8("You’ve sealed a mystery chest! 🔒 Its key arrives with tomorrow’s quests — "
                                "come back and finish them to open it."));
}

TEST_F(QuestsCardView, TheCountdownMeasuresToLocalMidnightAndTicksEveryThirtySeconds)
{
    t.parts.clock.setWallTime(aucklandTime(QTime(20, 30)));
    showCard(tutorialDay(6, {mission("d6-chat", true)}));
    EXPECT_EQ(shownText("questsResetCountdown"), "3h 30m until reset");

    t.parts.clock.setWallTime(aucklandTime(QTime(23, 59, 10)));
    t.parts.clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(view.waitFor([&] { return shownText("questsResetCountdown") == "0m 20s until reset"; }))
        << shownText("questsResetCountdown").toStdString();
}

TEST_F(QuestsCardView, TheCountdownKeepsTickingWhenTheLeavingCardGoesAfterTheNewOne)
{
    card.present(tutorialDay(6, {mission("d6-chat", true)}));
    card.cardShown();
    card.cardShown();
    card.cardHidden();
    EXPECT_TRUE(card.countdown()->active()) << "the card shown last is still on screen";
    card.cardHidden();
    EXPECT_FALSE(card.countdown()->active());
}

TEST_F(QuestsCardView, TheBalanceChipFollowsTheFlagsAndAddsThePendingGrantsFlooredAtZero)
{
    setFlag(&PlumoraFeatureFlags::tokenShop, PlumoraFeatureAvailability::visibleDisabled);
    showCard(tutorialDay(6, {mission("d6-chat")}));
    EXPECT_FALSE(shown("questsBalanceChip")) << "neither the bundle nor the shop is enabled";
    setFlag(&PlumoraFeatureFlags::questRewardBundle, PlumoraFeatureAvailability::enabled);
    ASSERT_TRUE(view.waitFor([&] { return shown("questsBalanceChip") != nullptr; }));
    setFlag(&PlumoraFeatureFlags::questRewardBundle, PlumoraFeatureAvailability::off);
    setFlag(&PlumoraFeatureFlags::tokenShop, PlumoraFeatureAvailability::enabled);
    ASSERT_TRUE(view.waitFor([&] { return shown("questsBalanceChip") != nullptr; }));

    const std::vector<std::tuple<int, qint64, QString>> cases{{10, -25, "0"}, {40, 15, "55"}};
    for (const auto& [balance, pending, shown] : cases) {
        const QString& shownValue = shown;
        t.parts.shop.setTokenBalance(balance);
        grants.setActiveGrantLedgerState({.grants = {{.idempotencyKey = QStringLiteral("k%1").arg(pending),
                                                      .event = PlumoraPendingGrant::Event::missionClaim,
                                                      .localDay = QStringLiteral("2026-05-05"),
                                                      .tokenDelta = pending,
                                                      .status = PlumoraPendingGrant::Status::pending}}});
        ASSERT_TRUE(view.waitFor([&] { return shownText("questsBalanceValue") == shownValue; }))
            << balance << " + " << pending << " shows " << shownText("questsBalanceValue").toStdString();
    }
}

TEST_F(QuestsCardView, OnlyTheWordOfDayRowOfASignedInUserHasTheLanguageMenu)
{
    showCard(tutorialDay(3, {mission("d3-word-of-day"), mission("d3-journal")}));
    QQuickItem* pickerRow = shown("questRow-d3-word-of-day");
    ASSERT_EQ(allShown("wordOfDayLanguagePicker", pickerRow).size(), 1);
    EXPECT_TRUE(allShown("wordOfDayLanguagePicker", shown("questRow-d3-journal")).isEmpty());
    EXPECT_EQ(shownText("wordOfDayLanguageLabel"), "Pick a language");

    languages.setLanguage(PlumoraWordOfDayLanguage::korean, kAda);
    ASSERT_TRUE(view.waitFor([&] { return shownText("wordOfDayLanguageLabel") == "Korean"; }));

    userState.setStateUserKey(std::nullopt);
    ASSERT_TRUE(view.waitFor([&] { return !shown("wordOfDayLanguagePicker"); })) << "a guest has no menu";
}

TEST_F(QuestsCardView, TheHelpButtonShowsTheHelpNoteElseTheObjective)
{
    PlumoraQuestSurfaceMission helped = mission("d2-pat");
    helped.helpNote = QStringLiteral("Pat the top of the head.");
    showCard(tutorialDay(2, {helped, mission("d2-chat")}));
    for (const auto& [row, note] : {std::pair{"questRow-d2-pat", "Pat the top of the head."},
                                    std::pair{"questRow-d2-chat", "Do d2-chat"}}) {
        QQuickItem* button = allShown("questHelpButton", shown(row)).front();
        click(button);
        ASSERT_TRUE(view.waitFor([&] { return button->property("noteShown").toBool(); })) << row;
        EXPECT_EQ(allShown("questHelpNoteText", button).front()->property("text").toString(), note);
        click(button);
    }
    EXPECT_FALSE(shown("questRewardTokenChip") == nullptr) << "10 tokens show a chip";
}

TEST_F(QuestsCardView, AJourneyCompleteSetShowsOnlyItsNote)
{
    PlumoraQuestSurfacePresentation complete;
    complete.daily = {.symbol = QStringLiteral("checkmark.seal.fill"),
                      .title = QStringLiteral("Congratulations! You've completed the 30 day quests!"),
                      .tutorialJourneyComplete = true};
    complete.monthly =
        PlumoraQuestSurfaceMissionSet{.title = QStringLiteral("May drop"), .missions = {mission("m1")}};
    showCard(complete);
    EXPECT_EQ(shownText("questsJourneyCompleteTitle"),
              "Congratulations! You've completed the 30 day quests!");
    for (const char* hidden : {"questsTimeline", "questsTodayHeader", "questsGuidance",
                               "questMonthlyDropdown", "questsAllDoneNote"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("questsBalanceChip")) << "the header keeps its chip";
}

TEST_F(QuestsCardView, LockedQuestsShowTheGuidanceAndStillTheMonthlyDropdown)
{
    // What a guest's presentation holds: the locked set, without quests.
    PlumoraQuestSurfacePresentation locked = tutorialDay(4, {});
    locked.daily.title = QStringLiteral("Daily missions unlock after sign-in.");
    locked.monthly = PlumoraQuestSurfaceMissionSet{.eyebrow = QStringLiteral("3 PER MONTH"),
                                                   .title = QStringLiteral("May drop"),
                                                   .missions = {mission("m1")}};
    showCard(locked);
    EXPECT_EQ(shownText("questsGuidanceTitle"), "Daily missions unlock after sign-in.");
    EXPECT_FALSE(shown("questsTimeline")) << "the set's missions are not shown while locked";
    ASSERT_TRUE(shown("questMonthlyDropdown"));
    EXPECT_FALSE(shown("questMonthlyRow-m1"));
    click(shown("questMonthlyHeader"));
    ASSERT_TRUE(view.waitFor([&] { return shown("questMonthlyRow-m1") != nullptr; }));
    EXPECT_TRUE(t.parts.menu->surfaceState()->questsMonthlyExpanded());
}

TEST_F(QuestsCardView, QuestsNotEnabledShowTheGuidanceEvenWithQuestsInTheSet)
{
    card.present(tutorialDay(4, {mission("d4-chat")}));
    ASSERT_EQ(card.dailyContent(), "quests");
    setFlag(&PlumoraFeatureFlags::quests, PlumoraFeatureAvailability::visibleDisabled);
    EXPECT_EQ(card.dailyContent(), "guidance");
    EXPECT_TRUE(card.rows().isEmpty());
    EXPECT_FALSE(card.allDone());
}

// The chest, claimed through the real progression into the grant queue.
class QuestsCardChest : public QuestsCardView
{
protected:
    QuestsCardChest()
    {
        setFlag(&PlumoraFeatureFlags::questRewardBundle, PlumoraFeatureAvailability::enabled);
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(aucklandTime(QTime(0, 0)).addDays(1 - chestDay));
        ledger.dailyMissionSet = PlumoraDailyMissionSetState{
            .startOfDay = ReferenceDate(QDate(2026, 5, 5).startOfDay(kQuestsViewAuckland)),
            .source = PlumoraDailyMissionSource::tutorial,
            .tutorialDay = chestDay,
            // Paid already: the day's bonus stays out of the grants.
            .allCompleteBonusClaimed = true,
            .missions = {{.id = QStringLiteral("d-chat"),
                          .feature = PlumoraV1MissionFeature::companionTextChat,
                          .completed = true,
                          .claimed = true,
                          .progressValue = 1,
                          .goalValue = 1}}};
        userState.setMissionLedgerStateByUserKey({{kAda, ledger}});
        t.parts.shop.setTokenBalance(40);
    }
    PlumoraQuestSurfacePresentation chestDayDone() const
    {
        PlumoraQuestSurfacePresentation presentation = tutorialDay(int(chestDay), {mission("d-chat", true)});
        presentation.daily.chest = PlumoraQuestSurfaceChest{.day = int(chestDay),
                                                            .tokens = int(reward.tokens),
                                                            .parts = int(reward.parts),
                                                            .unlockable = true};
        return presentation;
    }

    // The pulse of the chest on the page shown.
    QObject* chestPulse() const
    {
        for (QObject* pulse : view.rootObject()->findChildren<QObject*>("questsChestPulse"))
            if (shown("questsChestUnlockable")->isAncestorOf(qobject_cast<QQuickItem*>(pulse->parent())))
                return pulse;
        return nullptr;
    }
    qint64 chestGrants() const
    {
        return std::ranges::count(grants.activeGrantLedgerState().grants,
                                  PlumoraPendingGrant::Event::emberMilestone, &PlumoraPendingGrant::event);
    }

    const qint64 chestDay = PlumoraQuestChestCatalog::chestsByDay().begin()->first;
    const PlumoraQuestChestReward reward = PlumoraQuestChestCatalog::chestsByDay().begin()->second;
};

TEST_F(QuestsCardChest, ATapClaimsOnceAndRevealsWhatWasGranted)
{
    showCard(chestDayDone());
    QQuickItem* unlockable = shown("questsChestUnlockable");
    ASSERT_TRUE(unlockable);
    EXPECT_EQ(shownText("questsChestTapLine"), "A mystery chest! Tap to open.");
    EXPECT_TRUE(chestPulse()->property("running").toBool());

    click(unlockable);
    click(unlockable);
    ASSERT_TRUE(view.waitFor([&] { return shown("questsChestRevealed") != nullptr; }));
    // The accessory parts are off: the chest's tokens only.
    EXPECT_EQ(shownText("questsChestRewardText"),
              QStringLiteral("You got %1").arg(reward.tokens) + QString::fromUtf8("🪙"));
    EXPECT_EQ(chestGrants(), 1) << "two taps, one claim";
    ASSERT_TRUE(
        view.waitFor([&] { return shownText("questsBalanceValue") == QString::number(40 + reward.tokens); }));
    EXPECT_TRUE(
        userState.missionLedgerStateByUserKey().at(kAda).dailyMissionSet->mysteryChestClaimed.value_or(
            false));
    expectNoWarnings();
}

TEST_F(QuestsCardChest, ARefusedClaimShowsNoRevealAndKeepsTheChestToTap)
{
    userState.updateMissionLedgerState(
        aucklandTime(QTime(15, 0)), kQuestsViewAuckland,
        [](PlumoraMissionLedgerState& ledger) { ledger.dailyMissionSet->mysteryChestClaimed = true; });
    showCard(chestDayDone());
    click(shown("questsChestUnlockable"));
    QTest::qWait(0);
    EXPECT_FALSE(shown("questsChestRevealed"));
    EXPECT_TRUE(shown("questsChestUnlockable"));
    EXPECT_EQ(chestGrants(), 0);
}

TEST_F(QuestsCardChest, WithReduceMotionTheGiftStaysStill)
{
    t.accessibility.setReduceMotion(true);
    showCard(chestDayDone());
    bool pulsing = false;
    for (QQuickItem* item : view.findItems("questsChestGift"))
        pulsing |= item->scale() != 1.0;
    ASSERT_NE(chestPulse(), nullptr);
    EXPECT_FALSE(chestPulse()->property("running").toBool());
    EXPECT_FALSE(pulsing);
}

} // namespace
} // namespace plumora::testing
