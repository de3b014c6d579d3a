#include "PlumoraApp/Chat/CompanionSpeechDurationEstimate.h"
#include "PlumoraApp/Speech/CompanionMouthTimelineEstimate.h"
#include "PlumoraCompanionKit/Models/CompanionTextVisemeTokenizer.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Open vowels and lip closures drawn; everything else (and "ss") left at rest.
CompanionMouthManifest mouth()
{
    CompanionMouthManifest manifest;
    manifest.shapes = {{QStringLiteral("aa"), QStringLiteral("mouth_aa")},
                       {QStringLiteral("pp"), QStringLiteral("mouth_pp")}};
    manifest.textVisemeMap = {{QStringLiteral("aa"), QStringLiteral("aa")},
                              {QStringLiteral("PP"), QStringLiteral("pp")},
                              {QStringLiteral("SS"), QStringLiteral("ss")}};
    return manifest;
}

std::vector<std::optional<QString>> animations(const CompanionMouthTimeline& timeline)
{
    std::vector<std::optional<QString>> names;
    for (const auto& cue : timeline.cues)
        names.push_back(cue.animationName);
    return names;
}

TEST(EstimatedMouthTimeline, IsNoneForBlankTextOrAPackThatDrawsNoneOfIt)
{
    EXPECT_FALSE(estimatedCompanionMouthTimeline(QStringLiteral(" \n\t"), mouth(), 0));
    CompanionMouthManifest mute;
    mute.textVisemeMap = mouth().textVisemeMap;
    EXPECT_FALSE(estimatedCompanionMouthTimeline(QStringLiteral("papa"), mute, 0));
}

TEST(EstimatedMouthTimeline, SpreadsTheSlotsOverTheLongerOfTheEstimateAndTheAudio)
{
    const QString text = QStringLiteral("papa");
    const auto slotList = CompanionTextVisemeTokenizer::visemeSlots(text);
    ASSERT_FALSE(slotList.empty());
    const double estimate = estimatedCompanionSpeechDuration(text);

    const auto byText = estimatedCompanionMouthTimeline(text, mouth(), 0);
    ASSERT_TRUE(byText);
    EXPECT_DOUBLE_EQ(byText->cues.back().endTimeSeconds, estimate);
    EXPECT_EQ(byText->text, text);

    const auto byAudio = estimatedCompanionMouthTimeline(QStringLiteral("  papa \n"), mouth(), estimate + 2);
    ASSERT_TRUE(byAudio);
    EXPECT_DOUBLE_EQ(byAudio->cues.back().endTimeSeconds, estimate + 2);
    EXPECT_EQ(byAudio->text, text);
}

TEST(EstimatedMouthTimeline, ASlotLastsAtLeastThirtyFiveMillisecondsAndLateSlotsEndAtTheTotal)
{
    // Speech capped at 12 s carries more slots than fit at 35 ms each.
    const QString text = QString(400, u'a');
    const auto timeline = estimatedCompanionMouthTimeline(text, mouth(), 0);
    ASSERT_TRUE(timeline);
    // One run of the same animation: the last slot's end is clamped to the total.
    ASSERT_EQ(timeline->cues.size(), 1u);
    EXPECT_DOUBLE_EQ(timeline->cues.front().startTimeSeconds, 0);
    EXPECT_DOUBLE_EQ(timeline->cues.front().endTimeSeconds, 12);
}

TEST(EstimatedMouthTimeline, NeighboursOfOneAnimationJoinAndAnUnmappedSlotBreaksTheRun)
{
    const auto joined = estimatedCompanionMouthTimeline(QStringLiteral("aap"), mouth(), 0);
    ASSERT_TRUE(joined);
    ASSERT_EQ(animations(*joined),
              (std::vector<std::optional<QString>>{QStringLiteral("mouth_aa"), QStringLiteral("mouth_pp")}));
    EXPECT_DOUBLE_EQ(joined->cues[1].startTimeSeconds, joined->cues[0].endTimeSeconds);
    EXPECT_NEAR(joined->cues[0].endTimeSeconds,
                2 * (joined->cues[1].endTimeSeconds - joined->cues[1].startTimeSeconds), 1e-9);

    // "s" maps to a shape the pack does not draw: the rest mouth between the two "a"s.
    const auto broken = estimatedCompanionMouthTimeline(QStringLiteral("asa"), mouth(), 0);
    ASSERT_TRUE(broken);
    EXPECT_EQ(animations(*broken),
              (std::vector<std::optional<QString>>{QStringLiteral("mouth_aa"), std::nullopt,
                                                   QStringLiteral("mouth_aa")}));
    EXPECT_EQ(broken->cues[1].shape, QStringLiteral("ss"));
}

TEST(EstimatedMouthTimeline, RepeatedNamesInThePackKeepTheirFirstEntry)
{
    CompanionMouthManifest manifest = mouth();
    manifest.shapes.push_back({QStringLiteral(" AA "), QStringLiteral("mouth_other")});
    manifest.textVisemeMap.push_back({QStringLiteral("aa"), QStringLiteral("pp")});
    const auto timeline = estimatedCompanionMouthTimeline(QStringLiteral("a"), manifest, 0);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(animations(*timeline), (std::vector<std::optional<QString>>{QStringLiteral("mouth_aa")}));
}

} // namespace
} // namespace plumora::testing
