#include "PlumoraCore/Models/QuestContentDetection.h"

#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

const QTimeZone kDetectionZone("Europe/Berlin");

QDateTime berlin(int hour, int minute)
{
    return QDateTime(QDate(2026, 5, 7), QTime(hour, minute), kDetectionZone);
}

std::vector<PlumoraMissionLedgerEntry> missions(std::initializer_list<const char*> ids)
{
    std::vector<PlumoraMissionLedgerEntry> entries;
    for (const char* id : ids)
        entries.push_back(PlumoraMissionLedgerEntry{.id = QString::fromLatin1(id)});
    return entries;
}

std::vector<PlumoraMissionLedgerEntry> journeyDay(qint64 day)
{
    std::vector<PlumoraMissionLedgerEntry> entries;
    const auto journey = PlumoraV1MissionCatalog::tutorialDay(day);
    for (const PlumoraDailyMissionDefinition& mission : journey->missions)
        entries.push_back(PlumoraMissionLedgerEntry{.id = mission.id});
    return entries;
}

TEST(QuestContentDance, AsksForADanceInAnyOfItsPhrases)
{
    struct Case
    {
        QString message;
        bool dance;
    };
    const Case cases[] = {
        {QString::fromUtf8("Let\u2019s dance!"), true},
        {"Can you dance?", true},
        {"do a dance for me", true},
        {"SHOW ME YOUR MOVES", true},
        {"bust a move", true},
        {"I can dance", false},
        {"let's dancercise", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestContentDetection::read(c.message).danceRequested, c.dance) << c.message.toStdString();
}

TEST(QuestContentDance, IsNoQuestOfTheHeuristicsOwn)
{
    const auto reading = QuestContentDetection::read(QStringLiteral("let's dance"));
    EXPECT_TRUE(reading.danceRequested);
    EXPECT_THAT(reading.questKeys, ::testing::IsEmpty()) << "only d13-dance, recorded by the caller";
}

TEST(QuestContentGoodnight, CountsFromFivePmToJustBeforeSix)
{
    const std::pair<QDateTime, bool> cases[] = {
        {berlin(16, 59), false}, {berlin(17, 0), true}, {berlin(23, 30), true}, {berlin(0, 0), true},
        {berlin(5, 59), true},   {berlin(6, 0), false}, {berlin(12, 0), false},
    };
    for (const auto& [now, counts] : cases) {
        EXPECT_EQ(QuestContentDetection::keyCountsAt(QStringLiteral("goodnight"), now, kDetectionZone),
                  counts)
            << now.toString().toStdString();
    }
    // The hour is the calendar's, not the instant's own zone: 15:00 UTC is 17:00 in Berlin.
    const QDateTime utc(QDate(2026, 5, 7), QTime(15, 0), QTimeZone::utc());
    EXPECT_TRUE(QuestContentDetection::keyCountsAt(QStringLiteral("goodnight"), utc, kDetectionZone));
    EXPECT_TRUE(
        QuestContentDetection::keyCountsAt(QStringLiteral("gratitude"), berlin(12, 0), kDetectionZone));
}

TEST(QuestContentMissions, AKeyFindsTheFirstMissionWithItsIDOrDaySuffix)
{
    using QuestContentDetection::missionIDForKey;
    const auto day = missions({"d7-journal", "goodnight", "d7-goodnight", "d25-computer-research-dining"});
    EXPECT_EQ(missionIDForKey(QStringLiteral("goodnight"), day), QStringLiteral("goodnight"));
    EXPECT_EQ(missionIDForKey(QStringLiteral("journal"), day), QStringLiteral("d7-journal"));
    EXPECT_EQ(missionIDForKey(QStringLiteral("computer-research"), day), std::nullopt)
        << "a longer quest is another quest";
    EXPECT_EQ(missionIDForKey(QStringLiteral("weather"), day), std::nullopt);
}

TEST(QuestContentMissions, AMessageOfTwoQuestsConfirmsBothOnlyWhereTheyCount)
{
    const auto reading = QuestContentDetection::read(
        QString::fromUtf8("Goodnight! I\u2019m grateful for today, and I\u2019m tired"));
    EXPECT_EQ(reading.questKeys, (std::set<QString>{QStringLiteral("goodnight"), QStringLiteral("gratitude"),
                                                    QStringLiteral("journal")}));

    using QuestContentDetection::missionsToConfirm;
    const auto day7 = journeyDay(7);
    EXPECT_THAT(missionsToConfirm(reading.questKeys, day7, berlin(21, 0), kDetectionZone),
                ::testing::UnorderedElementsAre(QStringLiteral("d7-goodnight"),
                                                QStringLiteral("d7-gratitude"),
                                                QStringLiteral("d7-journal")));
    EXPECT_THAT(
        missionsToConfirm(reading.questKeys, day7, berlin(16, 59), kDetectionZone),
        ::testing::UnorderedElementsAre(QStringLiteral("d7-gratitude"), QStringLiteral("d7-journal")));
    EXPECT_THAT(missionsToConfirm(reading.questKeys, {}, berlin(21, 0), kDetectionZone), ::testing::IsEmpty())
        << "no daily set";
}

} // namespace
} // namespace plumora
