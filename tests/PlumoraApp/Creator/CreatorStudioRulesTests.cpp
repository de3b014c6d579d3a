#include "PlumoraApp/Creator/CreatorMoves.h"
#include "PlumoraApp/Creator/CreatorStudioChoiceRules.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

namespace Rules = CreatorStudioChoiceRules;

TEST(CreatorAnimationFilter, KeepsEmotionClipsAndDropsPartsOfOtherClips)
{
    const struct
    {
        const char* name;
        bool kept;
        const char* why;
    } rows[] = {
        {"pebble_happy_A", true, "a keyword"},
        {"pebble_happy_loop", false, "a loop"},
        {"pebble_happy_A_phase1", false, "a phase"},
        {"pebble_happy_1_wave", false, "a digit between underscores"},
        {"pebble_happy1_wave", true, "a digit not enclosed"},
        {"pebble_mouth_happy", false, "a mouth clip"},
        {"pebble_expression_sad", false, "an expression"},
        {"pebble_onboarding_happy", false, "onboarding"},
        {"pebble_crusader", true, "\"sad\" inside a word"},
        {"pebble_wave", false, "no keyword"},
        {"Pebble_HAPPY_A", true, "keywords match in any case"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Rules::keepsAnimationChoice(QString::fromUtf8(row.name)), row.kept)
            << row.name << ": " << row.why;
}

WindowSnapTarget target(std::optional<QString> app, std::optional<QString> title, bool frontmost = false)
{
    WindowSnapTarget target;
    target.id = QStringLiteral("w1");
    target.ownerProcessID = 7;
    target.ownerApplicationName = std::move(app);
    target.ownerWindowTitle = std::move(title);
    target.isFrontmost = frontmost;
    return target;
}

WalkablePlatform platform(double leading, double trailing, double height)
{
    return {QStringLiteral("w1"), height, leading, trailing};
}

TEST(CreatorWindowTitles, NameTheApplicationTheCutTitleAndWhereTheWindowLies)
{
    const struct
    {
        WindowSnapTarget target;
        WalkablePlatform platform;
        double stageHeight;
        QString title;
    } rows[] = {
        {target(QStringLiteral("Notes"), QStringLiteral("Shopping list"), true), platform(0.4, 0.6, 100), 900,
         QStringLiteral("Notes — Shopping list · lower center (active)")},
        {target(std::nullopt, QString()), platform(0.1, 0.2, 600), 900,
         QStringLiteral("Window · upper left")},
        {target(QStringLiteral("A"), QString(26, QLatin1Char('x'))), platform(0.0, 0.68, 0), 900,
         QStringLiteral("A — ") + QString(26, QLatin1Char('x')) + QStringLiteral(" · lower center")},
        {target(QStringLiteral("A"), QString(27, QLatin1Char('x'))), platform(0.6, 0.8, 405), 900,
         QStringLiteral("A — ") + QString(26, QLatin1Char('x')) + QStringLiteral("… · upper right")},
        {target(QStringLiteral("A"), std::nullopt), platform(0.6, 0.72, 800), 0,
         QStringLiteral("A · lower center")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Rules::windowChoiceTitle(row.target, row.platform, row.stageHeight), row.title);
}

TEST(CreatorSleepingActivity, UsesTheSmallestLoopAndItsExactSiblingsOnly)
{
    const QSet<QString> exact{QStringLiteral("x_sleeping_phase1"), QStringLiteral("x_sleeping_phase2_loop"),
                              QStringLiteral("x_sleeping_phase3")};
    const auto found = Rules::synthesizedSleepingDescriptor(exact, QStringLiteral("Mop"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->phase1, QStringLiteral("x_sleeping_phase1"));
    EXPECT_EQ(found->phase3, QStringLiteral("x_sleeping_phase3"));
    EXPECT_EQ(found->status, QStringLiteral("Mop konked out for a bit"));

    const QSet<QString> otherCase{QStringLiteral("x_sleeping_Phase2_Loop"),
                                  QStringLiteral("x_sleeping_phase1"), QStringLiteral("x_sleeping_phase3")};
    EXPECT_FALSE(Rules::synthesizedSleepingDescriptor(otherCase, QStringLiteral("Mop")))
        << "the marker must be written \"phase2_loop\"";

    QSet<QString> smallestLacksSibling = exact;
    smallestLacksSibling.insert(QStringLiteral("a_sleeping_phase2_loop"));
    EXPECT_FALSE(Rules::synthesizedSleepingDescriptor(smallestLacksSibling, QStringLiteral("Mop")))
        << "only the smallest candidate is tried";
}

TEST(CreatorQueueTitles, NameEachKindOfEntry)
{
    using E = CreatorQueueEntry;
    const auto title = [](E::Kind kind) {
        return Rules::queueEntryTitle(E{QUuid::createUuid(), std::move(kind)}, QStringLiteral("mopwell"));
    };
    EXPECT_EQ(title(E::Move{CreatorMoveStyle::trot, CreatorMoveDirection::left, 0.125}),
              QStringLiteral("Trot left 13% (move)"));
    EXPECT_EQ(
        title(E::Jump{CreatorMoveStyle::leap, QStringLiteral("w1"), QStringLiteral("Notes · lower left")}),
        QStringLiteral("Leap onto Notes · lower left"));
    EXPECT_EQ(title(E::Activity{QStringLiteral("sitting_on_couch")}),
              QStringLiteral("Sitting On Couch (activity)"));
    EXPECT_EQ(title(E::Event{QStringLiteral("mopwell_happy_A")}), QStringLiteral("Happy A (event)"));
    EXPECT_EQ(CreatorStudioValues::activityDisplayLabel(QStringLiteral("__")), QString());
}

TEST(CreatorArcs, LastLongerWithDistanceWithinEachStylesLimits)
{
    const struct
    {
        CreatorMoveStyle style;
        double distance;
        double duration;
    } rows[] = {
        {CreatorMoveStyle::jump, 0.3, 1.24}, {CreatorMoveStyle::jump, 0.5, 1.46},
        {CreatorMoveStyle::jump, 0, 0.82},   {CreatorMoveStyle::leap, 0.5, 1.75},
        {CreatorMoveStyle::leap, 0.6, 1.8},  {CreatorMoveStyle::walk, -0.3, 1.24},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(CreatorMoves::arcShape(row.style, row.distance, 900, 200).duration, row.duration, 1e-9)
            << CreatorStudioValues::rawValue(row.style).toStdString() << " " << row.distance;
    EXPECT_DOUBLE_EQ(CreatorMoves::arcShape(CreatorMoveStyle::leap, 0.1, 900, 200).peakLift, 170)
        << "figure bound";
    EXPECT_DOUBLE_EQ(CreatorMoves::arcShape(CreatorMoveStyle::leap, 0.1, 300, 200).peakLift, 90)
        << "stage bound";
    EXPECT_DOUBLE_EQ(CreatorMoves::arcShape(CreatorMoveStyle::jump, 0.1, 900, 200).peakLift, 70);
    EXPECT_DOUBLE_EQ(CreatorMoves::arcShape(CreatorMoveStyle::jump, 0.1, 300, 200).peakLift, 48);
    EXPECT_DOUBLE_EQ(CreatorMoves::clampedFloorTarget(0), 0.02);
    EXPECT_DOUBLE_EQ(CreatorMoves::clampedFloorTarget(1), 0.98);
}

} // namespace
} // namespace plumora::testing
