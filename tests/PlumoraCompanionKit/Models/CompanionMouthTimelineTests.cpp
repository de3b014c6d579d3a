#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace plumora;

namespace {

// Every character 0.08 s long, one after the other.
CompanionTimedTextAlignment evenlyTimed(const QString& text, double step = 0.08)
{
    CompanionTimedTextAlignment alignment;
    for (qsizetype index = 0; index < text.size(); ++index) {
        alignment.characters.push_back(text.mid(index, 1));
        alignment.characterStartTimesSeconds.push_back(double(index) * step);
        alignment.characterEndTimesSeconds.push_back(double(index + 1) * step);
    }
    return alignment;
}

// The pack of the worked example: I and E to W, nn to N, O to R.
CompanionMouthManifest wideNarrowRoundMouth()
{
    CompanionMouthManifest mouth;
    mouth.shapes = {{.shape = QStringLiteral("W"), .animation = QStringLiteral("mouth_Wide")},
                    {.shape = QStringLiteral("N"), .animation = QStringLiteral("mouth_Narrow")},
                    {.shape = QStringLiteral("R"), .animation = QStringLiteral("mouth_Round")}};
    mouth.textVisemeMap = {{.viseme = QStringLiteral("I"), .shape = QStringLiteral("W")},
                           {.viseme = QStringLiteral("E"), .shape = QStringLiteral("W")},
                           {.viseme = QStringLiteral("nn"), .shape = QStringLiteral("N")},
                           {.viseme = QStringLiteral("O"), .shape = QStringLiteral("R")}};
    return mouth;
}

CompanionMouthCue cue(double start, double end, const char* viseme, const char* shape,
                      std::optional<QString> animation)
{
    return {.startTimeSeconds = start,
            .endTimeSeconds = end,
            .viseme = QString::fromUtf8(viseme),
            .shape = QString::fromUtf8(shape),
            .animationName = std::move(animation)};
}

void expectCues(const CompanionMouthTimeline& timeline, const std::vector<CompanionMouthCue>& expected)
{
    ASSERT_EQ(timeline.cues.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_NEAR(timeline.cues[index].startTimeSeconds, expected[index].startTimeSeconds, 1e-9);
        EXPECT_NEAR(timeline.cues[index].endTimeSeconds, expected[index].endTimeSeconds, 1e-9);
        EXPECT_EQ(timeline.cues[index].viseme, expected[index].viseme);
        EXPECT_EQ(timeline.cues[index].shape, expected[index].shape);
        EXPECT_EQ(timeline.cues[index].animationName, expected[index].animationName);
    }
}

TEST(MouthTimeline, HelloJoinsNeighboursOfOneAnimationAndFillersExtendTheCueBefore)
{
    const auto timeline =
        CompanionMouthTimelineBuilder::build(evenlyTimed(QStringLiteral("hello")), wideNarrowRoundMouth());
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->text, QStringLiteral("hello"));
    expectCues(*timeline, {cue(0.00, 0.16, "E", "w", QStringLiteral("mouth_Wide")),
                           cue(0.16, 0.32, "nn", "n", QStringLiteral("mouth_Narrow")),
                           cue(0.32, 0.40, "O", "r", QStringLiteral("mouth_Round"))});
}

TEST(MouthTimeline, SpacesMakeSilentCuesBetweenWords)
{
    const auto timeline =
        CompanionMouthTimelineBuilder::build(evenlyTimed(QStringLiteral("no no")), wideNarrowRoundMouth());
    ASSERT_TRUE(timeline);
    expectCues(*timeline, {cue(0.00, 0.08, "nn", "n", QStringLiteral("mouth_Narrow")),
                           cue(0.08, 0.16, "O", "r", QStringLiteral("mouth_Round")),
                           cue(0.16, 0.24, "", "", std::nullopt),
                           cue(0.24, 0.32, "nn", "n", QStringLiteral("mouth_Narrow")),
                           cue(0.32, 0.40, "O", "r", QStringLiteral("mouth_Round"))});
}

TEST(MouthTimeline, ACharacterWithoutDurationMakesNoCueAndItsFillerContinuesTheLastCue)
{
    // "hello": the second "l" is a filler; the first "l" takes no time.
    CompanionTimedTextAlignment alignment = evenlyTimed(QStringLiteral("hello"));
    alignment.characterEndTimesSeconds[2] = alignment.characterStartTimesSeconds[2];
    alignment.characterStartTimesSeconds[1] = std::nan("");
    const auto timeline = CompanionMouthTimelineBuilder::build(alignment, wideNarrowRoundMouth());
    ASSERT_TRUE(timeline);
    expectCues(*timeline, {cue(0.00, 0.32, "I", "w", QStringLiteral("mouth_Wide")),
                           cue(0.32, 0.40, "O", "r", QStringLiteral("mouth_Round"))});
}

TEST(MouthTimeline, PackNamesMatchTrimmedAndCaseInsensitively)
{
    CompanionMouthManifest mouth;
    mouth.shapes = {{.shape = QStringLiteral(" Closed "), .animation = QStringLiteral("Mouth Closed")}};
    mouth.textVisemeMap = {{.viseme = QStringLiteral(" pp "), .shape = QStringLiteral("CLOSED")}};
    const auto timeline = CompanionMouthTimelineBuilder::build(evenlyTimed(QStringLiteral("mb")), mouth);
    ASSERT_TRUE(timeline);
    expectCues(*timeline, {cue(0.00, 0.16, "PP", "closed", QStringLiteral("Mouth Closed"))});
}

struct NoTimelineCase
{
    const char* name;
    CompanionTimedTextAlignment alignment;
    CompanionMouthManifest mouth;
};

class NoMouthTimeline : public ::testing::TestWithParam<NoTimelineCase>
{
};

TEST_P(NoMouthTimeline, IsBuilt)
{
    EXPECT_FALSE(CompanionMouthTimelineBuilder::build(GetParam().alignment, GetParam().mouth));
}

CompanionTimedTextAlignment withShortEndTimes()
{
    CompanionTimedTextAlignment alignment = evenlyTimed(QStringLiteral("hello"));
    alignment.characterEndTimesSeconds.pop_back();
    return alignment;
}

CompanionMouthManifest withoutShape(const char* shape)
{
    CompanionMouthManifest mouth = wideNarrowRoundMouth();
    std::erase_if(mouth.shapes,
                  [&](const CompanionMouthShapeManifest& entry) { return entry.shape == shape; });
    return mouth;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoMouthTimeline,
    ::testing::Values(NoTimelineCase{"noCharacters", {}, wideNarrowRoundMouth()},
                      NoTimelineCase{"listsOfUnequalLength", withShortEndTimes(), wideNarrowRoundMouth()},
                      NoTimelineCase{"boxHasMoreSlotsThanCharacters", evenlyTimed(QStringLiteral("box")),
                                     wideNarrowRoundMouth()},
                      NoTimelineCase{"musicHasMoreSlotsThanCharacters", evenlyTimed(QStringLiteral("music")),
                                     wideNarrowRoundMouth()},
                      NoTimelineCase{"aVisemeThePackDoesNotMap", evenlyTimed(QStringLiteral("hour")),
                                     wideNarrowRoundMouth()},
                      NoTimelineCase{"aMappedShapeThePackDoesNotDraw", evenlyTimed(QStringLiteral("hello")),
                                     withoutShape("N")},
                      NoTimelineCase{"onlySpacesAndPunctuation", evenlyTimed(QStringLiteral(" ?! ")),
                                     wideNarrowRoundMouth()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimedTextAlignment, TextJoinsTheCharactersAndValidityNeedsEqualLists)
{
    const CompanionTimedTextAlignment alignment{
        .characters = {QStringLiteral("H"), QStringLiteral("i"), QStringLiteral("!")},
        .characterStartTimesSeconds = {0, 0.1, 0.2},
        .characterEndTimesSeconds = {0.1, 0.2, 0.3}};
    EXPECT_EQ(alignment.text(), QStringLiteral("Hi!"));
    EXPECT_TRUE(alignment.isValid());
    EXPECT_FALSE(withShortEndTimes().isValid());
    EXPECT_FALSE(CompanionTimedTextAlignment{}.isValid());
}

} // namespace
