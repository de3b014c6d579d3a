#include "PlumoraServices/Analytics/PostHogRemoteFlags.h"
#include "PlumoraServices/Analytics/RemoteFeatureAvailability.h"

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Kind = RemoteFeatureFlagValue::Kind;

struct FlagCase
{
    const char* name;
    Json detail;
    RemoteFeatureFlagValue value;
    QString description;
};

class PostHogRemoteFlagValues : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(PostHogRemoteFlagValues, KeepTheRawValueAndItsKind)
{
    const QByteArray body =
        QByteArray::fromStdString(Json{{"flags", {{"tokenShop", GetParam().detail}}}}.dump());
    const auto answer = PostHogRemoteFlags::decode(body);
    ASSERT_EQ(answer.flags.count("tokenShop"), 1u);
    EXPECT_EQ(answer.flags.at("tokenShop"), GetParam().value);
    EXPECT_EQ(PostHogRemoteFlags::rawDescription(answer.flags.at("tokenShop")), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostHogRemoteFlagValues,
    ::testing::Values(
        FlagCase{"enabledBoolean",
                 {{"key", "tokenShop"}, {"enabled", true}, {"variant", nullptr}},
                 {Kind::boolean, "true"},
                 "Optional(true) [Bool]"},
        FlagCase{"disabledBoolean", {{"enabled", false}}, {Kind::boolean, "false"}, "Optional(false) [Bool]"},
        FlagCase{"variantText",
                 {{"enabled", true}, {"variant", "coming soon"}},
                 {Kind::text, "coming soon"},
                 "Optional(\"coming soon\") [String]"},
        FlagCase{
            "numberVariant", {{"enabled", true}, {"variant", 1}}, {Kind::other, "1"}, "Optional(1) [Int]"},
        FlagCase{"numberWhereADetailBelongs", 1, {Kind::other, "1"}, "Optional(1) [Int]"},
        FlagCase{"structureVariant",
                 {{"enabled", true}, {"variant", {{"a", 1}}}},
                 {Kind::other, R"({"a":1})"},
                 R"(Optional({"a":1}) [Dictionary])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostHogRemoteFlags, MissingFlagDescribesAsNil)
{
    EXPECT_EQ(PostHogRemoteFlags::rawDescription(std::nullopt), "nil [nil]");
}

TEST(PostHogRemoteFlags, AnswerWithoutFlagsIsMalformed)
{
    for (const char* body : {"", "[]", "{\"flags\": [1]}", "{\"featureFlags\": {}}", "{\"flags\":"})
        EXPECT_THROW(PostHogRemoteFlags::decode(body), JsonDecodeError) << body;
    EXPECT_TRUE(PostHogRemoteFlags::decode(R"({"flags": {}, "errorsWhileComputingFlags": true})")
                    .errorsWhileComputingFlags);
}

struct AvailabilityCase
{
    const char* name;
    std::optional<RemoteFeatureFlagValue> value;
    std::optional<PlumoraFeatureAvailability> availability;
};

class RemoteFlagAvailability : public ::testing::TestWithParam<AvailabilityCase>
{
};

TEST_P(RemoteFlagAvailability, BooleansSwitchTextIsParsedAndAnythingElseSaysNothing)
{
    EXPECT_EQ(remoteFeatureAvailability(GetParam().value), GetParam().availability);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteFlagAvailability,
    ::testing::Values(
        AvailabilityCase{"absent", std::nullopt, std::nullopt},
        AvailabilityCase{"true", RemoteFeatureFlagValue{Kind::boolean, "true"},
                         PlumoraFeatureAvailability::enabled},
        AvailabilityCase{"false", RemoteFeatureFlagValue{Kind::boolean, "false"},
                         PlumoraFeatureAvailability::off},
        AvailabilityCase{"comingSoonText", RemoteFeatureFlagValue{Kind::text, "Coming Soon"},
                         PlumoraFeatureAvailability::visibleDisabled},
        AvailabilityCase{"offText", RemoteFeatureFlagValue{Kind::text, "off"},
                         PlumoraFeatureAvailability::off},
        AvailabilityCase{"unknownText", RemoteFeatureFlagValue{Kind::text, "purple"}, std::nullopt},
        AvailabilityCase{"number", RemoteFeatureFlagValue{Kind::other, "1"}, std::nullopt},
        AvailabilityCase{"structure", RemoteFeatureFlagValue{Kind::other, R"({"a":1})"}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
