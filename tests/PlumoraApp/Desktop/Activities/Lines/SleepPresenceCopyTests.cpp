#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

#include <vector>

namespace plumora {

void PrintTo(const SleepCommentaryCycleState& state, std::ostream* out)
{
    const auto text = [](const std::optional<QString>& value) {
        return value ? ('"' + value->toStdString() + '"') : std::string("none");
    };
    const auto time = [](const std::optional<QDateTime>& value) {
        return value ? value->toString(Qt::ISODateWithMs).toStdString() : std::string("none");
    };
    *out << "{message " << text(state.message) << ", last " << text(state.lastMessage) << ", visible until "
         << time(state.visibleUntil) << ", next show at " << time(state.nextShowAt) << "}";
}

namespace testing {
namespace {

namespace Sleep = PlumoraSleepPresenceCopy;

const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
const QString firstSound = QStringLiteral("ZzZzZzzzzzz");
const QString secondSound = QStringLiteral("zzz... zzz... zzz...");

TEST(SleepCopy, ListsArePlainDistinctLines)
{
    for (const QStringList* list : {&Sleep::sleepSoundLibrary(), &Sleep::sleepTransitionLibrary()}) {
        EXPECT_EQ(QSet<QString>(list->begin(), list->end()).size(), list->size());
        for (const QString& line : *list) {
            EXPECT_FALSE(line.isEmpty());
            EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; }))
                << line.toStdString();
        }
    }
    EXPECT_EQ(Sleep::sleepSoundLibrary().size(), 77);
    EXPECT_EQ(Sleep::sleepTransitionLibrary().size(), 10);
    EXPECT_EQ(Sleep::sleepSoundLibrary().last(), QStringLiteral("pillow fort secured..."));
    EXPECT_EQ(Sleep::sleepTransitionLibrary().last(), QStringLiteral("So cozy... zzz incoming..."));
}

struct CycleStep
{
    const char* name;
    std::optional<QString> current;
    std::optional<QString> last;
    std::optional<QDateTime> visibleUntil;
    std::optional<QDateTime> nextShowAt;
    std::vector<double> draws;
    SleepCommentaryCycleState expected;
};

class SleepCycleStep : public ::testing::TestWithParam<CycleStep>
{
};

TEST_P(SleepCycleStep, SameRuleOnBothSurfaces)
{
    const CycleStep& step = GetParam();
    ScriptedRandomSource notchRandom;
    ScriptedRandomSource desktopRandom;
    for (const double draw : step.draws) {
        notchRandom.push(draw);
        desktopRandom.push(draw);
    }
    EXPECT_EQ(Sleep::nextNotchSleepCycle(step.current, step.last, step.visibleUntil, step.nextShowAt, start,
                                         notchRandom),
              step.expected);
    EXPECT_EQ(Sleep::nextDesktopSleepCycle(step.current, step.last, step.visibleUntil, step.nextShowAt, start,
                                           desktopRandom),
              step.expected);
    EXPECT_EQ(notchRandom.remaining(), 0u) << "every scripted draw is used";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SleepCycleStep,
    ::testing::Values(CycleStep{"DueAfterAClearAnyLineMayComeFirst",
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                {0.0, 0.5},
                                {firstSound, firstSound, start.addSecs(4), std::nullopt}},
                      CycleStep{"DueNeverRepeatsTheLastLine",
                                std::nullopt,
                                firstSound,
                                std::nullopt,
                                start,
                                {0.0, 0.0},
                                {secondSound, secondSound, start.addSecs(3), std::nullopt}},
                      CycleStep{"ShowingStaysUntilItsTime",
                                secondSound,
                                std::nullopt,
                                start.addMSecs(1),
                                std::nullopt,
                                {},
                                {secondSound, secondSound, start.addMSecs(1), std::nullopt}},
                      CycleStep{"ShowingKeepsTheStoredLastLine",
                                secondSound,
                                firstSound,
                                start.addSecs(2),
                                start,
                                {},
                                {secondSound, firstSound, start.addSecs(2), std::nullopt}},
                      CycleStep{"TimeUpHidesAndSchedulesTheNext",
                                secondSound,
                                secondSound,
                                start,
                                std::nullopt,
                                {0.5},
                                {std::nullopt, secondSound, std::nullopt, start.addSecs(9)}},
                      CycleStep{"SleepLineWithoutATimeIsHidden",
                                secondSound,
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                {0.0},
                                {std::nullopt, secondSound, std::nullopt, start.addSecs(6)}},
                      CycleStep{"WaitingNeverPushesTheNextLineAway",
                                std::nullopt,
                                secondSound,
                                std::nullopt,
                                start.addSecs(7),
                                {},
                                {std::nullopt, secondSound, std::nullopt, start.addSecs(7)}},
                      CycleStep{"OtherTextWhileWaitingEmptiesTheBubble",
                                QStringLiteral("Hello!"),
                                secondSound,
                                start.addSecs(3),
                                start.addSecs(7),
                                {},
                                {std::nullopt, secondSound, std::nullopt, start.addSecs(7)}},
                      CycleStep{"OtherTextWhenDueGivesWayToASleepLine",
                                QStringLiteral("Hello!"),
                                std::nullopt,
                                std::nullopt,
                                std::nullopt,
                                {0.9999, 0.9999},
                                {QStringLiteral("pillow fort secured..."),
                                 QStringLiteral("pillow fort secured..."), start.addSecs(5), std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SleepCycleRun, ShowsForThreeToFiveSecondsThenRestsSixToTwelveAndNeverRepeats)
{
    SeededRandomSource random(11);
    SleepCommentaryCycleState state;
    std::optional<QString> onShow;
    QDateTime shownAt;
    QDateTime hiddenAt;
    QStringList shown;
    for (int tick = 0; tick < 2400; ++tick) {
        const QDateTime now = start.addMSecs(qint64(tick) * 250);
        state = Sleep::nextDesktopSleepCycle(onShow, state.lastMessage, state.visibleUntil, state.nextShowAt,
                                             now, random);
        if (state.message && !onShow) {
            if (hiddenAt.isValid()) {
                const double gap = hiddenAt.msecsTo(now) / 1000.0;
                EXPECT_GE(gap, 6.0);
                EXPECT_LE(gap, 12.25);
            }
            shownAt = now;
            shown.append(*state.message);
        } else if (!state.message && onShow) {
            const double visible = shownAt.msecsTo(now) / 1000.0;
            EXPECT_GE(visible, 3.0);
            EXPECT_LE(visible, 5.25);
            hiddenAt = now;
        }
        onShow = state.message;
    }
    ASSERT_GT(shown.size(), 25);
    for (qsizetype index = 1; index < shown.size(); ++index)
        EXPECT_NE(shown.at(index), shown.at(index - 1));
}

} // namespace
} // namespace testing
} // namespace plumora
