// The quests card's pieces without a view: the interval and reset texts, the countdown's
// schedule on the virtual clock, the chest's looks around its claim and the language picker.
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestChestModel.h"
#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"
#include "PlumoraApp/Menu/Pages/Quests/QuestsIntervalText.h"
#include "PlumoraApp/Menu/Pages/Quests/WordOfDayPickerModel.h"
#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/FixedUserCalendar.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Far from UTC, so a reset taken at UTC midnight by mistake shows.
const QTimeZone kAuckland(QByteArrayLiteral("Pacific/Auckland"));

QDateTime auckland(QDate date, QTime time)
{
    return QDateTime(date, time, kAuckland);
}

TEST(QuestsIntervalText, WritesHoursFromAnHourOnAndSecondsBelow)
{
    const std::vector<std::pair<double, QString>> cases{{3 * 3600 + 12 * 60 + 5, "3h 12m"},
                                                        {4 * 60 + 9, "4m 9s"},
                                                        {-30, "0m 0s"},
                                                        {3599.9, "59m 59s"},
                                                        {3600, "1h 0m"},
                                                        {0.7, "0m 0s"},
                                                        {30 * 3600, "30h 0m"},
                                                        {std::nan(""), "0m 0s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(questsFormatInterval(seconds), text) << seconds;
}

TEST(QuestsIntervalText, CountsToTheNextLocalMidnight)
{
    const QDate day(2026, 5, 6);
    EXPECT_EQ(questsResetCountdownText(auckland(day, QTime(23, 59, 40)), kAuckland), "0m 20s until reset");
    EXPECT_EQ(questsResetCountdownText(auckland(day, QTime(20, 30)), kAuckland), "3h 30m until reset");
    // The same instant read in UTC is mid-morning there: the reset is the user's midnight.
    EXPECT_EQ(questsResetCountdownText(auckland(day, QTime(20, 30)).toUTC(), kAuckland),
              "3h 30m until reset");
    // The day the clocks go back has 25 hours.
    EXPECT_EQ(questsResetCountdownText(auckland(QDate(2026, 4, 5), QTime(0, 30)), kAuckland),
              "24h 30m until reset");
}

TEST(DailyQuestsCountdown, RedrawsEveryThirtySecondsOnlyWhileShown)
{
    VirtualClock clock(auckland(QDate(2026, 5, 6), QTime(23, 58, 50)));
    FixedUserCalendar calendar{kAuckland};
    DailyQuestsCountdown countdown({.clock = clock, .calendar = calendar});
    clock.advance(std::chrono::seconds(10));
    countdown.setActive(true);
    EXPECT_EQ(countdown.text(), "1m 0s until reset") << "worked out when the note shows";

    clock.advance(std::chrono::seconds(29));
    EXPECT_EQ(countdown.text(), "1m 0s until reset");
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(countdown.text(), "0m 30s until reset");
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(countdown.text(), "24h 0m until reset") << "the new day's reset";

    countdown.setActive(false);
    clock.advance(std::chrono::seconds(60));
    EXPECT_EQ(countdown.text(), "24h 0m until reset") << "no redraws while the note is away";
}

TEST(QuestChestRewardText, NamesTheTokensAndAnyParts)
{
    const std::vector<std::pair<PlumoraQuestChestReward, QString>> cases{
        {{.tokens = 25, .parts = 0}, QString::fromUtf8("You got 25🪙")},
        {{.tokens = 20, .parts = 1}, QString::fromUtf8("You got 20🪙 + 1 part")},
        {{.tokens = 75, .parts = 2}, QString::fromUtf8("You got 75🪙 + 2 parts")},
        {{.tokens = 0, .parts = 0}, QString::fromUtf8("You got 0🪙")}};
    for (const auto& [granted, text] : cases)
        EXPECT_EQ(questChestRewardText(granted), text);
}

class DailyQuestChest : public ::testing::Test
{
protected:
    using Chest = DailyQuestChestModel::Chest;

    int claims = 0;
    std::optional<PlumoraQuestChestReward> answer = PlumoraQuestChestReward{.tokens = 20, .parts = 1};
    DailyQuestChestModel chest{[this] {
        ++claims;
        return answer;
    }};
};

TEST_F(DailyQuestChest, ShowsNothingUntilUnlockableAndIgnoresTapsMeanwhile)
{
    EXPECT_EQ(chest.look(), "none") << "a day without a chest";
    chest.open();
    chest.setChest(Chest{.unlockable = false});
    EXPECT_EQ(chest.look(), "none");
    chest.open();
    EXPECT_EQ(claims, 0);

    chest.setChest(Chest{.unlockable = true});
    EXPECT_EQ(chest.look(), "unlockable");
    EXPECT_EQ(chest.tapLine(), "A mystery chest! Tap to open.");
    chest.setChest(Chest{.unlockable = true, .sealedYesterday = true});
    EXPECT_EQ(chest.tapLine(), QString::fromUtf8("You unlocked yesterday’s chest! Tap to open."));
}

TEST_F(DailyQuestChest, TwoQuickTapsClaimOnceAndTheRevealNamesTheGrant)
{
    chest.setChest(Chest{.unlockable = true});
    chest.open();
    chest.open();
    EXPECT_EQ(claims, 1);
    EXPECT_EQ(chest.look(), "revealed");
    EXPECT_EQ(chest.rewardText(), QString::fromUtf8("You got 20🪙 + 1 part"));

    // The claimed chest is no longer unlockable; the panel stays while the card does.
    chest.setChest(Chest{.unlockable = false});
    EXPECT_EQ(chest.look(), "revealed");
    chest.reset();
    EXPECT_EQ(chest.look(), "none") << "shown anew, the claimed chest is gone";
    chest.open();
    EXPECT_EQ(claims, 1);
}

TEST_F(DailyQuestChest, ARefusedClaimRevealsNothingAndKeepsTheChestUnlockable)
{
    answer = std::nullopt;
    chest.setChest(Chest{.unlockable = true});
    chest.open();
    EXPECT_EQ(chest.look(), "unlockable");
    EXPECT_EQ(chest.rewardText(), QString());

    answer = PlumoraQuestChestReward{.tokens = 25};
    chest.open();
    EXPECT_EQ(claims, 2) << "a later tap tries again";
    EXPECT_EQ(chest.rewardText(), QString::fromUtf8("You got 25🪙"));
}

class WordOfDayPicker : public ::testing::Test
{
protected:
    VirtualClock clock{auckland(QDate(2026, 5, 6), QTime(12, 0))};
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("ada-user")}};
    WordOfDayLanguageStore store{{.defaults = *defaults, .userState = userState}};
    WordOfDayPickerModel picker{{.store = store, .userState = userState}};
};

TEST_F(WordOfDayPicker, ShowsOnlyOnWordOfDayRowsOfASignedInUser)
{
    EXPECT_TRUE(picker.shownFor("d3-word-of-day"));
    EXPECT_FALSE(picker.shownFor("d3-word-of-day-bonus"));
    EXPECT_FALSE(picker.shownFor("d3-journal"));
    userState.setStateUserKey(std::nullopt);
    EXPECT_FALSE(picker.shownFor("d3-word-of-day")) << "a guest";
}

TEST_F(WordOfDayPicker, ChoosingStoresTheLanguageForTheUser)
{
    ASSERT_EQ(picker.languageNames().size(), 10);
    EXPECT_EQ(picker.languageNames().at(7), "Mandarin Chinese");
    EXPECT_EQ(picker.label(), "Pick a language");
    EXPECT_EQ(picker.selectedIndex(), -1);

    picker.choose(7);
    EXPECT_EQ(store.languageRawByUserKey().at("ada-user"), "mandarin");
    EXPECT_EQ(picker.label(), "Mandarin Chinese");
    EXPECT_EQ(picker.selectedIndex(), 7);

    picker.choose(10);
    EXPECT_EQ(store.languageRawByUserKey().at("ada-user"), "mandarin") << "no such place";
    userState.setStateUserKey(QStringLiteral("bo-user"));
    EXPECT_EQ(picker.label(), "Pick a language") << "the choice is Ada's";
}

TEST_F(WordOfDayPicker, AStoredValueNamingNoLanguageIsNoChoice)
{
    defaults->setJson(QString::fromLatin1(WordOfDayLanguageStore::defaultsKey),
                      Json{{"ada-user", "klingon"}});
    WordOfDayLanguageStore stored{{.defaults = *defaults, .userState = userState}};
    WordOfDayPickerModel reloaded{{.store = stored, .userState = userState}};
    EXPECT_EQ(reloaded.label(), "Pick a language");
    EXPECT_EQ(reloaded.selectedIndex(), -1);
}

} // namespace
} // namespace plumora::testing
