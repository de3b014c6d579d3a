// The coding rules of "manifest.json" as a whole: what decodes, what fails and where, and that
// encoding gives back an equal manifest.

#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"
#include "PlumoraCompanionKit/PackFixtures.h"
#include "TestSupport/TestNames.h"

#include <QSet>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace plumora {
namespace {

using ::testing::HasSubstr;
using testing::minimalManifest;
using testing::readPackFixture;

CompanionPackManifest decodeJson(const Json& document)
{
    return CompanionPackManifest::decode(QByteArray::fromStdString(document.dump()));
}

std::set<std::string> keysOf(const Json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

TEST(CompanionManifestDecoding, RequiredMembersOnlyLeaveEverySectionAbsent)
{
    const auto manifest =
        CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/minimal.json")));

    EXPECT_EQ(manifest.id, QStringLiteral("pip"));
    EXPECT_EQ(manifest.placements, (std::vector{CompanionPlacement::desktop, CompanionPlacement::notch}));
    EXPECT_FALSE(manifest.authoring || manifest.legacy || manifest.rendering || manifest.display ||
                 manifest.animations || manifest.mixing || manifest.expressions || manifest.mouth ||
                 manifest.service || manifest.framing || manifest.notchAnimations);
    EXPECT_EQ(keysOf(manifest.encode()),
              (std::set<std::string>{"id", "displayName", "version", "placements", "previewSymbolName",
                                     "accessorySlots", "personality", "behaviors"}));
    EXPECT_EQ(keysOf(manifest.encode()["personality"]),
              (std::set<std::string>{"tone", "greetings", "jokes"}));
}

TEST(CompanionManifestDecoding, FullManifestSurvivesEncodingAndUnknownKeysAreDropped)
{
    const auto manifest =
        CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/full.json")));
    const Json encoded = manifest.encode();

    EXPECT_FALSE(encoded.contains("unknownTopLevel"));
    EXPECT_FALSE(encoded["personality"]["responseFormat"].contains("extra"));
    const auto again = CompanionPackManifest::decode(encoded);
    EXPECT_EQ(again, manifest);
    EXPECT_EQ(qHash(again), qHash(manifest));
    EXPECT_EQ(again.encode(), encoded);
}

TEST(CompanionManifestDecoding, ReadsEverySectionOfTheFullManifest)
{
    const auto m = CompanionPackManifest::decode(readPackFixture(QStringLiteral("manifests/full.json")));

    EXPECT_EQ(m.placements.size(), 3u); // repeats survive
    EXPECT_EQ(m.behaviors.idle, (std::vector<QString>{"nap", "nap"}));
    ASSERT_TRUE(m.personality.speechProfile);
    EXPECT_EQ(m.personality.speechProfile->maxWords, 30); // written 3e1
    EXPECT_EQ(m.personality.speechProfile->style, CompanionSpeechStyle::teenFragment);
    EXPECT_EQ(m.personality.responseFormat->maxWords, 40); // written 40.0
    EXPECT_EQ(m.legacy->behaviorGraphOrigin, CompanionBehaviorGraphOrigin::synthesized);
    EXPECT_EQ(m.legacy->configVersion, 7);
    EXPECT_EQ(m.rendering->spine->presentation->referencePose->hiddenSlotPrefixes,
              (std::vector<QString>{"fx_", ""}));
    EXPECT_EQ(m.display->hitboxSize.x, 120.0);
    EXPECT_EQ(m.animations->idle[1].loops, false);
    EXPECT_FALSE(m.animations->idle[0].loops.has_value());
    EXPECT_EQ(m.animations->jump[0].dockHop->apexBoost, 12.0);
    EXPECT_EQ(m.animations->accessoryReactions->put.at(QStringLiteral("neck")), std::vector<QString>{});
    EXPECT_FALSE(m.animations->accessoryReactions->putByAccessory->at(QStringLiteral("scarf")).lines);
    EXPECT_EQ(m.animations->social->friendEmojiReceive->presentation[0].holdDuration, 3.5);
    EXPECT_TRUE(m.animations->conversationOverlays->thinking.track1Body.empty()); // null state
    EXPECT_EQ(m.mixing->entries[0].mixDuration, 0.05);
    EXPECT_TRUE(m.expressions->disableMixing);
    EXPECT_EQ(m.mouth->textSpeed, 14.0);
    EXPECT_EQ(m.service->staticAudio[1].url, QStringLiteral("resources/music/party.mp3"));
    EXPECT_EQ(m.framing->notch->motionProfile, CompanionNotchMotionProfileManifest::default_);
    EXPECT_EQ(m.framing->desktopAnchor->presenceYOffset, -1.0);
    EXPECT_EQ(m.notchAnimations->peek, std::vector<QString>{});
    EXPECT_FALSE(m.notchAnimations->resting->empty());
}

// Each broken manifest fails for its own reason, at its own member.
struct BrokenManifest
{
    const char* folder;
    const char* memberPath;
    const char* reason;
};

class BrokenManifestDecoding : public ::testing::TestWithParam<BrokenManifest>
{
};

TEST_P(BrokenManifestDecoding, FailsAsAWholeNamingTheMember)
{
    const auto& row = GetParam();
    const QByteArray bytes = readPackFixture(QStringLiteral("broken/%1/manifest.json").arg(row.folder));
    try {
        CompanionPackManifest::decode(bytes);
        FAIL() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), row.memberPath);
        EXPECT_THAT(error.reason(), HasSubstr(row.reason));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenManifestDecoding,
    ::testing::Values(
        BrokenManifest{"not-json", "", "malformed JSON"},
        BrokenManifest{"trailing-comma", "", "malformed JSON"},
        BrokenManifest{"comment", "", "malformed JSON"}, BrokenManifest{"invalid-utf8", "", "malformed JSON"},
        BrokenManifest{"top-level-array", "", "expected an object"},
        BrokenManifest{"missing-display-name", "displayName", "missing member"},
        BrokenManifest{"null-id", "id", "null for a required member"},
        BrokenManifest{"version-is-number", "version", "expected a string"},
        BrokenManifest{"placement-wrong-case", "placements[1]", "unknown value \"Desktop\""},
        BrokenManifest{"behaviors-empty", "behaviors.idle", "missing member"},
        BrokenManifest{"speech-style-underscore", "personality.speechProfile.style", "unknown value"},
        BrokenManifest{"display-without-hitbox-offset", "display.hitboxOffset", "missing member"},
        BrokenManifest{"scale-is-string", "display.scale", "expected a number"},
        BrokenManifest{"number-overflow", "", "number overflow"},
        BrokenManifest{"legacy-version-fraction", "legacy.configVersion", "whole number"},
        BrokenManifest{"movement-without-trot", "animations.movement.trot", "missing member"},
        BrokenManifest{"special-event-without-weight", "animations.specialEvents[0].weight",
                       "missing member"},
        BrokenManifest{"jump-without-height", "animations.jump[0].height", "missing member"},
        BrokenManifest{"overlay-track5-null", "animations.overlays[0].track5Feet",
                       "null for a required member"},
        BrokenManifest{"conversation-state-number", "animations.conversationOverlays.listening",
                       "expected an object"},
        BrokenManifest{"accessory-override-only-lines",
                       "animations.accessoryReactions.putByAccessory.crown.clips", "missing member"},
        BrokenManifest{"gift-without-carrying", "animations.social.friendGiftDelivery.carryingAnimation",
                       "missing member"},
        BrokenManifest{"viseme-without-shape", "mouth.textVisemeMap[0].shape", "missing member"},
        BrokenManifest{"service-without-static-audio", "service.staticAudio", "missing member"},
        BrokenManifest{"voice-reply-as-string", "service.voiceReplyEnabled", "expected true or false"},
        BrokenManifest{"reference-pose-empty", "rendering.spine.presentation.referencePose.slotName",
                       "missing member"},
        BrokenManifest{"animation-count-out-of-range", "rendering.spine.availableAnimationCount",
                       "out of range"},
        BrokenManifest{"motion-profile-capital", "framing.notch.motionProfile", "unknown value \"Default\""},
        BrokenManifest{"expressions-without-disable-mixing", "expressions.disableMixing", "missing member"},
        BrokenManifest{"mixing-without-entries", "mixing.entries", "missing member"},
        BrokenManifest{"notch-list-holds-number", "notchAnimations.crown[1]", "expected a string"}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.folder); });

TEST(CompanionManifestDecoding, KeysAreMatchedExactly)
{
    Json manifest = minimalManifest();
    manifest.erase("displayName");
    manifest["DisplayName"] = "Pip";
    EXPECT_THROW(decodeJson(manifest), JsonDecodeError);

    manifest = minimalManifest();
    manifest["personality"].erase("tone");
    manifest["personality"]["Tone"] = "calm";
    try {
        decodeJson(manifest);
        FAIL();
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "personality.tone");
    }
}

TEST(CompanionManifestDecoding, NullSectionIsAbsentAndEmptyPlacementsDecode)
{
    Json manifest = minimalManifest();
    manifest["display"] = nullptr;
    manifest["placements"] = Json::array();
    manifest["behaviors"] = {
        {"idle", Json::array()}, {"petting", Json::array()}, {"proactive", Json::array()}};
    const auto decoded = decodeJson(manifest);
    EXPECT_FALSE(decoded.display);
    EXPECT_TRUE(decoded.placements.empty());
    EXPECT_FALSE(decoded.encode().contains("display"));
}

TEST(CompanionManifestDecoding, ClipNamesArePrecomposedOtherTextStaysAsWritten)
{
    const std::string decomposed = "cafe\xcc\x81";
    const QString composed = QString::fromUtf8("caf\xc3\xa9");
    Json manifest = minimalManifest();
    manifest["notchAnimations"] = {{"crown", {decomposed + "_crown"}}};
    manifest["personality"]["signatureDanceAnimation"] = decomposed + "_dance";
    manifest["personality"]["tone"] = decomposed;
    const auto decoded = decodeJson(manifest);
    ASSERT_TRUE(decoded.notchAnimations && decoded.notchAnimations->crown);
    EXPECT_EQ(decoded.notchAnimations->crown->front(), composed + QStringLiteral("_crown"));
    EXPECT_EQ(decoded.personality.signatureDanceAnimation, composed + QStringLiteral("_dance"));
    EXPECT_EQ(decoded.personality.tone, QString::fromStdString(decomposed));
}

// Number rules shared by every record: integers accept whole values in any spelling, numbers
// accept integers, booleans are the two literals only.
struct NumberCase
{
    const char* name;
    const char* speechProfile;
    std::optional<qint64> minWords; // absent: decoding fails
};

class SpeechProfileNumbers : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(SpeechProfileNumbers, IntegersAreWholeAndInRange)
{
    Json manifest = minimalManifest();
    manifest["personality"]["speechProfile"] = parseJson(std::string_view(GetParam().speechProfile));
    if (GetParam().minWords) {
        EXPECT_EQ(decodeJson(manifest).personality.speechProfile->minWords, *GetParam().minWords);
    } else {
        EXPECT_THROW(decodeJson(manifest), JsonDecodeError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeechProfileNumbers,
    ::testing::Values(
        NumberCase{"plain",
                   R"({"minWords": 3, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})",
                   3},
        NumberCase{
            "fractionZero",
            R"({"minWords": 3.0, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})", 3},
        NumberCase{
            "exponent",
            R"({"minWords": 3e0, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})", 3},
        NumberCase{"zeroAndNegative",
                   R"({"minWords": -4, "maxWords": 0, "style": "precise", "repeatsWordsWhenExcited": false})",
                   -4},
        NumberCase{
            "lowest",
            R"({"minWords": -9223372036854775808, "maxWords": 0, "style": "precise", "repeatsWordsWhenExcited": false})",
            std::numeric_limits<qint64>::min()},
        NumberCase{
            "fraction",
            R"({"minWords": 3.5, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})",
            std::nullopt},
        NumberCase{
            "aboveRange",
            R"({"minWords": 9223372036854775808, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})",
            std::nullopt},
        NumberCase{
            "floatAboveRange",
            R"({"minWords": 1e19, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})",
            std::nullopt},
        NumberCase{
            "text",
            R"({"minWords": "3", "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": false})",
            std::nullopt},
        NumberCase{"booleanAsNumber",
                   R"({"minWords": 3, "maxWords": 5, "style": "precise", "repeatsWordsWhenExcited": 1})",
                   std::nullopt},
        NumberCase{"missingFlag", R"({"minWords": 3, "maxWords": 5, "style": "precise"})", std::nullopt},
        NumberCase{"styleCapital",
                   R"({"minWords": 3, "maxWords": 5, "style": "Precise", "repeatsWordsWhenExcited": true})",
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionManifestDecoding, NumbersAcceptIntegersButNotBooleans)
{
    Json manifest = minimalManifest();
    manifest["display"] = parseJson(std::string_view(
        R"({"defaultSkin": "d", "scale": 1, "hitboxSize": {"x": 0, "y": 0}, "hitboxOffset": {"x": 0, "y": 0}})"));
    EXPECT_EQ(decodeJson(manifest).display->scale, 1.0);
    manifest["display"]["scale"] = true;
    EXPECT_THROW(decodeJson(manifest), JsonDecodeError);
}

TEST(CompanionManifestEquality, OneHintMakesManifestsUnequal)
{
    Json first = minimalManifest();
    Json second = minimalManifest();
    first["behaviors"]["petting"] = {"purr"};
    second["behaviors"]["petting"] = {"hiss"};
    EXPECT_NE(decodeJson(first), decodeJson(second));
    EXPECT_EQ(decodeJson(first), decodeJson(first));
}

TEST(CompanionManifestEquality, HashAgreesWithEquality)
{
    Json manifest = minimalManifest();
    manifest["display"] = parseJson(std::string_view(
        R"({"defaultSkin": "d", "scale": 0.0, "hitboxSize": {"x": 0, "y": 0}, "hitboxOffset": {"x": 0, "y": 0}})"));
    Json negativeZero = manifest;
    negativeZero["display"]["scale"] = -0.0;
    const auto a = decodeJson(manifest);
    const auto b = decodeJson(negativeZero);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(std::hash<CompanionPackManifest>{}(a), std::hash<CompanionPackManifest>{}(b));

    // An absent optional and a present empty one differ, in equality and in hash.
    Json banned = minimalManifest();
    banned["personality"]["bannedPhrases"] = Json::array();
    const auto withEmpty = decodeJson(banned);
    const auto without = decodeJson(minimalManifest());
    EXPECT_NE(withEmpty, without);
    EXPECT_NE(qHash(withEmpty), qHash(without));
    EXPECT_EQ(QSet<CompanionPackManifest>({withEmpty, without, withEmpty}).size(), 2);
}

} // namespace
} // namespace plumora
