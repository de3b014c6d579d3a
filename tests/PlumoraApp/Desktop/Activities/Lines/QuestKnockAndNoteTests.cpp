#include "PlumoraApp/Desktop/Activities/Lines/PlumoraMotivationalNoteLibrary.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraQuestKnockLibrary.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

namespace plumora::testing {
namespace {

namespace Knock = PlumoraQuestKnockLibrary;
namespace Notes = PlumoraMotivationalNoteLibrary;

QString knockAt(std::optional<PlumoraV1MissionFeature> feature, bool isThankYou, double unit)
{
    ScriptedRandomSource random{unit};
    return Knock::line(feature, isThankYou, random);
}

TEST(QuestKnock, ThankYouIgnoresTheFeature)
{
    EXPECT_EQ(
        knockAt(PlumoraV1MissionFeature::feeding, true, 0.0),
        QString::fromUtf8("That's everything for today \xE2\x80\x94 thank you for spending it with me."));
    EXPECT_EQ(knockAt(std::nullopt, true, 0.9999),
              QStringLiteral("That's the lot, and it was lovely. Thanks for hanging out with me."));
}

TEST(QuestKnock, NoFeatureInvitesGenerically)
{
    const QStringList invitations{
        QStringLiteral("Got a minute? There's a little something I'd love to do together today."),
        QString::fromUtf8("When you're free, come find me \xE2\x80\x94 I've got a small idea for us."),
        QStringLiteral("Come say hi when you can? I've been looking forward to today.")};
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(knockAt(std::nullopt, false, (index + 0.5) / 3), invitations.at(index));
}

TEST(QuestKnock, EveryFeatureHasThreeRequestsOfItsOwn)
{
    QSet<QString> all;
    for (const auto feature : allCases<PlumoraV1MissionFeature>) {
        const QString last = knockAt(feature, false, 0.9999);
        for (int index = 0; index < 3; ++index)
            all.insert(knockAt(feature, false, (index + 0.5) / 3));
        EXPECT_EQ(knockAt(feature, false, 5.0 / 6), last) << rawValue(feature).toStdString();
    }
    EXPECT_EQ(allCases<PlumoraV1MissionFeature>.size(), 45u);
    EXPECT_EQ(all.size(), 45 * 3);
}

TEST(QuestKnock, RequestTextKeepsItsQuotesAndEllipsis)
{
    EXPECT_EQ(knockAt(PlumoraV1MissionFeature::journalReflection, false, 0.0),
              QString::fromUtf8(
                  "Tell me how you're feeling today? Start with \"I'm\xE2\x80\xA6\" and I'm all ears."));
    EXPECT_EQ(knockAt(PlumoraV1MissionFeature::tiktokFablewispVisit, false, 0.5),
              QStringLiteral("Want to peek at the #fablewisp hashtag on TikTok together today?"));
}

TEST(MotivationalNote, FixedDayGivesItsNote)
{
    // 18 December 2026 is day 739968 of the era: 739968 = 18 * 41109 + 6.
    EXPECT_EQ(Notes::noteIndex(QDate(2026, 12, 18)), 6);
    EXPECT_EQ(Notes::note(QDate(2026, 12, 18)),
              QStringLiteral("Rest is allowed. You can't pour from an empty cup, friend."));
    EXPECT_EQ(Notes::noteIndex(QDate(1, 1, 1)), 1);
}

TEST(MotivationalNote, ConsecutiveDaysStepThroughTheCycleAndWrap)
{
    const QDate last(2026, 12, 29);
    EXPECT_EQ(Notes::noteIndex(last), 17);
    EXPECT_EQ(Notes::note(last),
              QStringLiteral("You're allowed to start over as many times as you need. Begin again."));
    EXPECT_EQ(Notes::note(last.addDays(1)),
              QStringLiteral("You don't have to do it all today. One small step still counts."));
    for (QDate day(2026, 1, 1); day < QDate(2026, 3, 1); day = day.addDays(1))
        EXPECT_EQ(Notes::noteIndex(day.addDays(1)), (Notes::noteIndex(day) + 1) % 18)
            << day.toString().toStdString();
}

TEST(MotivationalNote, DaysBeforeTheEraAndInvalidDatesStayInRange)
{
    EXPECT_EQ(Notes::noteIndex(QDate()), 0);
    for (const QDate day : {QDate(-1, 12, 31), QDate(-4713, 1, 1), QDate(-200, 6, 15)}) {
        const int index = Notes::noteIndex(day);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 18);
    }
    EXPECT_EQ(Notes::noteIndex(QDate(-1, 12, 31)), 0) << "the day before day 1 is day 0";
}

} // namespace
} // namespace plumora::testing
