// What is particular to the manifest's sections: absent versus empty, the referenced animation
// names, conversation states, mouth lookups, voice settings and their join.

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "PlumoraCompanionKit/PackFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::minimalManifest;
using testing::readPackFixture;
using ::testing::UnorderedElementsAreArray;

template <typename Record> Record decodeSection(std::string_view text)
{
    return record::decode<Record>(parseJson(text));
}

template <typename Record> Json roundTrip(std::string_view text)
{
    const auto record = decodeSection<Record>(text);
    const Json encoded = record::encode(record);
    EXPECT_EQ(decodeSection<Record>(encoded.dump()), record) << text;
    return encoded;
}

CompanionAnimationSetManifest emptyAnimationSet()
{
    return decodeSection<CompanionAnimationSetManifest>(
        R"({"idle": [], "movement": {"walk": [], "run": [], "trot": []}, "turn": [], "sit": [], "jump": [],
            "pickup": [], "overlays": []})");
}

// A present empty value is kept apart from an absent one and is written back; an absent one is
// left out.
TEST(CompanionManifestSections, PresentEmptyValuesAreWrittenBackAndAbsentOnesAreNot)
{
    EXPECT_EQ(roundTrip<CompanionResponseFormatManifest>("{}"), Json::object());
    EXPECT_EQ(roundTrip<CompanionSocialAnimationManifest>("{}"), Json::object());
    EXPECT_EQ(roundTrip<CompanionRenderingManifest>("{}"), Json::object());
    EXPECT_EQ(roundTrip<CompanionSpinePresentationManifest>("{}"), Json::object());
    EXPECT_EQ(roundTrip<CompanionFramingManifest>(R"({"notch": {}})"),
              parseJson(std::string_view(R"({"notch": {}})")));

    const auto jump = [](std::string_view dockHop) {
        return decodeSection<CompanionJumpVariantManifest>(
            std::string(
                R"({"name": "j", "weight": 3, "phase1": "a", "phase2": "b", "phase3": "c", "distance": 1,
                "speed": 1, "height": 1)") +
            std::string(dockHop) + "}");
    };
    EXPECT_EQ(jump("").weight, 3.0);
    EXPECT_EQ(jump(""), jump(R"(, "dockHop": null)"));
    EXPECT_NE(jump(""), jump(R"(, "dockHop": {})"));
    EXPECT_EQ(record::encode(jump(R"(, "dockHop": {})"))["dockHop"], Json::object());
    EXPECT_EQ(record::encode(jump(R"(, "dockHop": {"apexBoost": 12})"))["dockHop"],
              parseJson(std::string_view(R"({"apexBoost": 12.0})")));

    const auto pickup = [](std::string_view reactions) {
        return decodeSection<CompanionPickupVariantManifest>(
            std::string(
                R"({"name": "p", "weight": 1, "up": "u", "idle": "i", "fall": "f", "fallDown": "d", "left": "l")") +
            std::string(reactions) + "}");
    };
    EXPECT_NE(pickup(""), pickup(R"(, "reactions": [])"));
    EXPECT_EQ(record::encode(pickup(R"(, "reactions": [])"))["reactions"], Json::array());
    EXPECT_FALSE(record::encode(pickup("")).contains("reactions"));
    EXPECT_FALSE(pickup("").right); // "left" without "right" decodes

    const auto reactions = [](std::string_view full) {
        return decodeSection<CompanionAccessoryReactionAnimationsManifest>(
            std::string(R"({"put": {}, "remove": {})") + std::string(full) + "}");
    };
    EXPECT_EQ(reactions(""), reactions(R"(, "full": null)"));
    EXPECT_NE(reactions(""), reactions(R"(, "full": [])"));
    EXPECT_EQ(record::encode(reactions("")), parseJson(std::string_view(R"({"put": {}, "remove": {}})")));

    const auto notch = decodeSection<CompanionNotchAnimationListManifest>(R"({"crown": [], "peek": null})");
    EXPECT_EQ(record::encode(notch), parseJson(std::string_view(R"({"crown": []})")));
}

TEST(CompanionManifestSections, ConversationStatesReadMissingListsAsEmptyAndWriteAllSix)
{
    const auto overlays = decodeSection<CompanionConversationOverlayManifest>(
        R"({"listening": {"track1Body": [{"animation": "nod", "weight": 1}]}, "thinking": null})");
    EXPECT_EQ(overlays.listening.track1Body.size(), 1u);
    EXPECT_TRUE(overlays.listening.track0Base.empty());
    EXPECT_EQ(overlays.thinking, CompanionConversationStateOverlayManifest{});

    const Json encoded = record::encode(decodeSection<CompanionConversationOverlayManifest>("{}"));
    ASSERT_EQ(encoded.size(), 6u);
    for (const auto& [state, tracks] : encoded.items()) {
        EXPECT_EQ(tracks.size(), 4u) << state;
        for (const auto& [track, list] : tracks.items())
            EXPECT_EQ(list, Json::array()) << state << "." << track;
    }

    std::vector<QString> names;
    for (const auto& [name, state] : overlays.plumoraAuditableStates())
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<QString>{"listening", "thinking", "talkingHappy", "talkingNeutral",
                                           "talkingSad", "talkingAngry"}));
}

TEST(CompanionManifestSections, ReferencedAnimationNamesOfTheFullManifest)
{
    const auto manifest =
        CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/full.json")));
    const QSet<QString> names = manifest.animations->referencedAnimationNames();

    // Not the accessory reaction clips, not a conversation state's base candidates, not the
    // names or weights of entries.
    const std::vector<QString> expected{
        "bramble_idle", "bramble_yawn", "bramble_walk", "bramble_run", "bramble_turn", "sit_down",
        "sit_loop",     "sit_up",       "jump_up",      "jump_air",    "jump_land",    "pick_up",
        "pick_idle",    "pick_fall",    "pick_land",    "pick_left",   "pick_right",   "pick_swing",
        "land_happy",   "land_dizzy",   "body_sway",    "body_bounce", "arms_swing",   "arms_droop",
        "stomp",        "spin",         "listen_nod",   "talk_wave",   "talk_jump",    "dance",
        "swarm_in",     "emoji_pick",   "emoji_leave",  "emoji_show",  "gift_carry",   "gift_drop",
        "gift_exit",    "gift_take",    "gift_party"};
    EXPECT_THAT(names.values(), UnorderedElementsAreArray(expected));
}

TEST(CompanionManifestSections, ReferencedAnimationNamesEdgeCases)
{
    EXPECT_TRUE(emptyAnimationSet().referencedAnimationNames().isEmpty());

    auto set = emptyAnimationSet();
    set.idle = {
        decodeSection<CompanionIdleVariantManifest>(R"({"name": "a", "weight": 1, "animation": "idle"})"),
        decodeSection<CompanionIdleVariantManifest>(R"({"name": "b", "weight": 1, "animation": "idle"})"),
        decodeSection<CompanionIdleVariantManifest>(R"({"name": "c", "weight": 1, "animation": ""})")};
    set.pickup = {decodeSection<CompanionPickupVariantManifest>(
        R"({"name": "p", "weight": 1, "up": "u", "idle": "i", "fall": "f", "fallDown": "d"})")};
    set.social = decodeSection<CompanionSocialAnimationManifest>(
        R"({"friendGiftDelivery": {"carryingAnimation": "carry"}})");
    EXPECT_THAT(set.referencedAnimationNames().values(),
                UnorderedElementsAreArray(std::vector<QString>{"idle", "", "u", "i", "f", "d", "carry"}));
}

TEST(CompanionManifestSections, TrackNameSetsCollapseDuplicates)
{
    const auto track = decodeSection<CompanionOverlayExpressionTrackManifest>(
        R"({"normal": [{"animation": "sway", "weight": 1}], "happy": [{"animation": "sway", "weight": 5}],
            "sad": [], "angry": []})");
    EXPECT_EQ(track.plumoraAnimationNames(), QSet<QString>{QStringLiteral("sway")});
    EXPECT_THROW(
        decodeSection<CompanionOverlayExpressionTrackManifest>(R"({"normal": [], "happy": [], "sad": []})"),
        JsonDecodeError);
}

TEST(CompanionManifestSections, MouthLookupIgnoresCaseAndSpacesButEqualityDoesNot)
{
    const auto mouth =
        CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/full.json"))).mouth;
    ASSERT_TRUE(mouth);
    EXPECT_EQ(mouth->animationForViseme(QStringLiteral("PP")), QStringLiteral("mouth_closed"));
    EXPECT_EQ(mouth->animationForViseme(QStringLiteral("AA")), QStringLiteral("mouth_open")); // shape "Open"
    EXPECT_EQ(mouth->animationForViseme(QStringLiteral("E")), std::nullopt);
    EXPECT_EQ(mouth->animationForViseme(QString()), std::nullopt);

    auto reordered = *mouth;
    std::swap(reordered.shapes[0], reordered.shapes[1]);
    EXPECT_NE(reordered, *mouth);
    EXPECT_EQ(reordered.animationForViseme(QStringLiteral("pp")), QStringLiteral("mouth_closed"));

    auto respelt = *mouth;
    respelt.textVisemeMap[0].viseme = QStringLiteral("PP");
    EXPECT_NE(respelt, *mouth);

    // Two entries for one viseme: the first counts.
    auto duplicated = *mouth;
    duplicated.textVisemeMap.push_back({QStringLiteral("pp"), QStringLiteral("open")});
    EXPECT_EQ(duplicated.animationForViseme(QStringLiteral("pp")), QStringLiteral("mouth_closed"));

    const Json encoded = roundTrip<CompanionMouthManifest>(
        R"({"mouthAlpha": 1, "textSpeed": 14, "shapes": [], "textVisemeMap": []})");
    EXPECT_EQ(encoded, parseJson(std::string_view(
                           R"({"mouthAlpha": 1.0, "textSpeed": 14.0, "shapes": [], "textVisemeMap": []})")));
}

struct VoiceCase
{
    const char* name;
    const char* service;
    std::optional<const char*> spokenVoice;
    std::optional<const char*> realtimeVoice;
};

class ServiceVoice : public ::testing::TestWithParam<VoiceCase>
{
};

TEST_P(ServiceVoice, SpokenRepliesNeedEnabledElevenLabsAndAVoice)
{
    const auto service = decodeSection<CompanionServiceManifest>(GetParam().service);
    const auto spoken = service.spokenReplyVoice();
    ASSERT_EQ(spoken.has_value(), GetParam().spokenVoice.has_value());
    if (spoken) {
        EXPECT_EQ(spoken->voiceID, QString::fromUtf8(*GetParam().spokenVoice));
    }
    const auto realtime = service.realtimeVoiceID();
    ASSERT_EQ(realtime.has_value(), GetParam().realtimeVoice.has_value());
    if (realtime) {
        EXPECT_EQ(*realtime, QString::fromUtf8(*GetParam().realtimeVoice));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceVoice,
    ::testing::Values(
        VoiceCase{"soundsOnly", R"({"staticAudio": []})", std::nullopt, std::nullopt},
        VoiceCase{
            "providerSpeltLoosely",
            R"({"voiceReplyEnabled": true, "voiceProvider": " ElevenLabs", "voiceID": " v1 ", "staticAudio": []})",
            "v1", " v1 "},
        VoiceCase{
            "blankVoice",
            R"({"voiceReplyEnabled": true, "voiceProvider": "elevenlabs", "voiceID": "   ", "staticAudio": []})",
            std::nullopt, std::nullopt},
        VoiceCase{
            "repliesOff",
            R"({"voiceReplyEnabled": false, "voiceProvider": "elevenlabs", "voiceID": "v2", "staticAudio": []})",
            std::nullopt, "v2"},
        VoiceCase{
            "otherProvider",
            R"({"voiceReplyEnabled": true, "voiceProvider": "other", "voiceID": "v3", "staticAudio": []})",
            std::nullopt, "v3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionManifestSections, VoiceConfigRidesAlongTrimmedWhenNotBlank)
{
    const auto full = CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/full.json")));
    EXPECT_EQ(full.service->spokenReplyVoice()->voiceConfig, QStringLiteral("{\"stability\": 0.4}"));
    auto blank = *full.service;
    blank.voiceConfig = QStringLiteral("  ");
    EXPECT_FALSE(blank.spokenReplyVoice()->voiceConfig);
}

TEST(CompanionManifestSections, ServiceJoinTakesEachVoiceSettingFromTheWinnerWhenPresent)
{
    const auto winner = decodeSection<CompanionServiceManifest>(
        R"({"voiceID": "mine", "voiceReplyEnabled": false, "voiceConfig": "", "staticAudio": []})");
    const auto fallback = decodeSection<CompanionServiceManifest>(
        R"({"voiceProvider": "elevenlabs", "voiceID": "theirs", "voiceReplyEnabled": true, "profileImage": "p.png",
            "voiceConfig": "{}", "staticAudio": [{"audioType": "event", "url": "a.wav"}, {"audioType": "music", "url": "b.mp3"}]})");

    const auto merged = winner.mergingFallback(fallback);
    EXPECT_EQ(merged.voiceID, QStringLiteral("mine"));
    EXPECT_EQ(merged.voiceProvider, QStringLiteral("elevenlabs"));
    EXPECT_EQ(merged.voiceReplyEnabled, false); // a present false is kept
    EXPECT_EQ(merged.voiceConfig, QString());   // an empty text is a value
    EXPECT_EQ(merged.profileImage, QStringLiteral("p.png"));
    EXPECT_EQ(merged.staticAudio, fallback.staticAudio);

    auto withSounds = winner;
    withSounds.staticAudio = {fallback.staticAudio[1]};
    EXPECT_EQ(withSounds.mergingFallback(fallback).staticAudio, withSounds.staticAudio);
}

TEST(CompanionManifestSections, DisplayScaleGivesTheDesktopSizeFactor)
{
    CompanionDisplayManifest display;
    for (const auto& [scale, factor] :
         std::vector<std::pair<double, double>>{{0.25, 1}, {0.5, 2}, {0, 1}, {-1, 1}}) {
        display.scale = scale;
        EXPECT_EQ(display.desktopSizeFactor(), factor) << scale;
    }
}

TEST(CompanionManifestSections, ExpressionLookupGivesNothingForAnEmptyName)
{
    const auto expressions = decodeSection<CompanionExpressionManifest>(
        R"({"happy": "", "angry": "grr", "sad": "sob", "disableMixing": false})");
    EXPECT_EQ(expressions.animation(CompanionPackExpressionKey::happy), std::nullopt);
    EXPECT_EQ(expressions.animation(CompanionPackExpressionKey::angry), QStringLiteral("grr"));
    EXPECT_EQ(expressions.animation(CompanionPackExpressionKey::sad), QStringLiteral("sob"));
}

TEST(CompanionManifestSections, OnlyTheExactPipelineNameIsCanonical)
{
    auto authoring = decodeSection<CompanionAuthoringMetadataManifest>(
        R"({"pipeline": "canonical-spine", "sourceDirectory": "src"})");
    EXPECT_TRUE(authoring.isCanonicalSpine());
    EXPECT_EQ(record::encode(authoring).size(), 2u);
    authoring.pipeline = QStringLiteral("Canonical-Spine");
    EXPECT_FALSE(authoring.isCanonicalSpine());
}

} // namespace
} // namespace plumora
