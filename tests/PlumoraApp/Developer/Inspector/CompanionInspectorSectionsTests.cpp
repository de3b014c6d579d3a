#include "PlumoraApp/Developer/Inspector/CompanionInspectorSections.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumora::testing {
namespace {

using namespace CompanionInspectorSections;

QStringList labels(const InspectorChipGroup& group)
{
    QStringList shown;
    for (const auto& chip : group.chips)
        shown << chip.label + u'=' + chip.animation;
    return shown;
}

TEST(InspectorAnimationFamilies, EightFamiliesInOrderWithTheirPhaseSuffixes)
{
    CompanionAnimationSetManifest animations;
    animations.idle = {{.name = "breathe", .animation = "idle_a"}};
    animations.movement.walk = {{.name = "stroll", .animation = "walk_a"}};
    animations.turn = {{.name = "flip", .animation = "turn_a"}};
    animations.sit = {{.name = "sit_A", .phase1 = "a1", .phase2 = "a2", .phase3 = "a3"}};
    animations.jump = {{.name = "hop", .phase1 = "j1", .phase2 = "j2", .phase3 = "j3"},
                       {.name = "leap", .phase1 = "k1", .phase2 = "k2", .phase3 = "k3"}};
    animations.pickup = {
        {.name = "carry", .up = "u", .idle = "h", .fall = "f", .fallDown = "d", .left = "l"}};

    const auto families = animationFamilies(animations);
    QStringList titles;
    for (const auto& family : families)
        titles << family.title;
    EXPECT_EQ(titles, QStringList({"Idle", "Walk", "Run", "Trot", "Turn", "Sit", "Jump", "Pickup"}));
    EXPECT_EQ(labels(families[0]), QStringList({"breathe=idle_a"}));
    EXPECT_TRUE(families[2].chips.isEmpty()) << "an empty list is an empty family";
    EXPECT_EQ(labels(families[5]), QStringList({"sit_A enter=a1", "sit_A loop=a2", "sit_A exit=a3"}));
    EXPECT_EQ(labels(families[6]), QStringList({"hop takeoff=j1", "hop air=j2", "hop land=j3",
                                                "leap takeoff=k1", "leap air=k2", "leap land=k3"}));
    EXPECT_EQ(labels(families[7]),
              QStringList({"carry up=u", "carry hold=h", "carry fall=f", "carry land=d"}))
        << "the pickup's side animations have no chip";
}

TEST(InspectorAnimationFamilies, EntriesNamingOneAnimationKeepDistinctKeys)
{
    CompanionAnimationSetManifest animations;
    animations.sit = {{.name = "a", .phase1 = "same", .phase2 = "same", .phase3 = "x"}};
    const auto sit = animationFamilies(animations)[5];
    ASSERT_EQ(sit.chips.size(), 3);
    EXPECT_NE(sit.chips[0].key, sit.chips[1].key);
    EXPECT_EQ(sit.chips[0].animation, sit.chips[1].animation);
}

TEST(InspectorManifestNames, CollectsWhatTheManifestPlaysAndNothingElse)
{
    CompanionPackManifest manifest;
    manifest.behaviors.idle = {"b_idle"};
    manifest.expressions = CompanionExpressionManifest{.happy = "", .angry = "grr", .sad = "sob"};
    manifest.mouth = CompanionMouthManifest{
        .shapes = {{.shape = "A", .animation = "mouth_a"}, {.shape = "O", .animation = ""}}};
    QSet<QString> names = manifestAnimationNames(manifest);
    EXPECT_EQ(names, (QSet<QString>{"b_idle", "", "grr", "sob", "mouth_a"}))
        << "an empty expression counts, an empty mouth shape does not";

    CompanionAnimationSetManifest animations;
    animations.idle = {{.name = "one", .animation = "same"}, {.name = "two", .animation = "same"}};
    CompanionAnimationOverlayManifest overlay;
    overlay.baseAnimationName = "base_not_counted";
    overlay.track5Feet.animations = {{.animation = "tap"}};
    animations.overlays = {overlay};
    animations.pickup = {{.name = "p", .up = "u", .idle = "h", .fall = "f", .fallDown = "d", .move = "m"}};
    CompanionPackManifest withAnimations;
    withAnimations.animations = animations;
    EXPECT_EQ(manifestAnimationNames(withAnimations), (QSet<QString>{"same", "tap", "u", "h", "f", "d"}));
}

TEST(InspectorUnmapped, SortsByCodePointAfterComposingAndDropsNamedOnes)
{
    const QString decomposed = QStringLiteral("e\u0301clat"); // é as e + combining acute
    const QString composed = QStringLiteral("\u00e9tat");
    const QStringList skeleton{"zeta",
                               "idle",
                               "Walk",
                               decomposed,
                               composed,
                               "zeta",
                               QStringLiteral("\U0001F600"),
                               QStringLiteral("\uFF21")};
    const QStringList unmapped = unmappedSkeletonAnimations(skeleton, {"idle"});
    EXPECT_EQ(unmapped, QStringList({"Walk", "zeta", decomposed, composed, QStringLiteral("\uFF21"),
                                     QStringLiteral("\U0001F600")}))
        << "capitals first; é composed sorts before ét; the astral emoji after the fullwidth letter";
}

TEST(InspectorOverlayTracks, TracksByMoodThenTheFlatTracks)
{
    CompanionAnimationOverlayManifest overlay;
    overlay.baseAnimationName = "idle";
    overlay.track2Arms.angry = {{.animation = "b"}};
    overlay.track2Arms.normal = {{.animation = "a"}};
    overlay.track1Body.happy = {{.animation = "blink"}};
    overlay.track4BodySpin.animations = {{.animation = "c"}};
    overlay.track5Feet.animations = {{.animation = "tap"}};
    QStringList shown;
    for (const auto& entry : overlayTrackAnimations(overlay))
        shown << entry.key + u'|' + entry.label + u'|' + entry.animation;
    EXPECT_EQ(shown, QStringList({"idle-T1-H-blink|T1:H blink|blink", "idle-T2-N-a|T2:N a|a",
                                  "idle-T2-A-b|T2:A b|b", "idle-T4-c|T4 c|c", "idle-T5-tap|T5 tap|tap"}));
}

TEST(InspectorPackInfo, ValuesInTheCLocaleAndSafeForBadNumbers)
{
    struct HitboxCase
    {
        double x, y;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const HitboxCase hitboxes[] = {{120.9, 80.2, "120x80"},
                                   {-3.7, 4, "-3x4"},
                                   {nan, 80, "—x80"},
                                   {std::numeric_limits<double>::infinity(), 1, "—x1"},
                                   {1e300, -1e300, "9223372036854775807x-9223372036854775808"}};
    for (const auto& hitbox : hitboxes)
        EXPECT_EQ(hitboxText({hitbox.x, hitbox.y}), QString::fromUtf8(hitbox.text));

    EXPECT_EQ(mixSecondsText(0.2), QStringLiteral("0.2s"));
    EXPECT_EQ(mixSecondsText(1), QStringLiteral("1.0s"));
    EXPECT_EQ(mixSecondsText(0.1 + 0.2), QStringLiteral("0.30000000000000004s"));

    EXPECT_EQ(voiceIDText("abcde"), QStringLiteral("abcde..."));
    EXPECT_EQ(voiceIDText("abcdefghijklmnopqrst"), QStringLiteral("abcdefghijkl..."));
    // Thirteen family emoji, each several code points joined: cut after the twelfth whole one.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    EXPECT_EQ(voiceIDText(family.repeated(13)), family.repeated(12) + QStringLiteral("..."));
}

TEST(InspectorPackInfo, RowsFollowWhatTheManifestAndTheSceneHold)
{
    CompanionPackManifest manifest;
    manifest.id = "zuva";
    manifest.version = "1.2";
    manifest.personality.tone = "warm";
    const auto rowLabels = [](const QList<InspectorInfoRow>& rows) {
        QStringList shown;
        for (const auto& row : rows)
            shown << row.label;
        return shown;
    };
    EXPECT_EQ(rowLabels(packInfoRows(manifest, std::nullopt, 0)),
              QStringList({"Pack ID", "Version", "Placements", "Personality"}));

    manifest.placements = {CompanionPlacement::notch, CompanionPlacement::desktop};
    manifest.display =
        CompanionDisplayManifest{.defaultSkin = "default",
                                 .scale = 1,
                                 .hitboxSize = {std::numeric_limits<double>::quiet_NaN(), 1e300}};
    manifest.service = CompanionServiceManifest{};
    manifest.mixing = CompanionMixingManifest{.defaultMix = 0.2};
    const auto rows = packInfoRows(manifest, 40, 42);
    EXPECT_EQ(rowLabels(rows), QStringList({"Pack ID", "Version", "Placements", "Scale", "Hitbox", "Skin",
                                            "Voice", "Skeleton Anims", "Manifest Anims", "Unmapped",
                                            "Default Mix", "Mix Entries", "Personality"}));
    const auto value = [&](const char* label) {
        for (const auto& row : rows)
            if (row.label == QLatin1String(label))
                return row.value;
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(value("Placements"), QStringLiteral("notch, desktop"));
    EXPECT_EQ(value("Scale"), QStringLiteral("1.00"));
    EXPECT_EQ(value("Hitbox"), QStringLiteral("—x9223372036854775807"));
    EXPECT_EQ(value("Voice"), QStringLiteral("Disabled"));
    EXPECT_EQ(value("Unmapped"), QStringLiteral("-2"));
    EXPECT_EQ(value("Default Mix"), QStringLiteral("0.2s"));
    EXPECT_EQ(value("Mix Entries"), QStringLiteral("0"));
    EXPECT_FALSE(rowLabels(packInfoRows(manifest, 40, 40)).contains("Unmapped")) << "equal counts hide it";
}

} // namespace
} // namespace plumora::testing
