#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraServices/Configuration/ConfigurationTestSupport.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using R = PlumoraRuntimeConfig;
using testing::environmentOf;

// --- Runtime source

struct SourceCase
{
    const char* name;
    QStringList arguments;
    std::optional<QString> bundleDefault;
    QString expected;
};

class RuntimeSource : public ::testing::TestWithParam<SourceCase>
{
};

TEST_P(RuntimeSource, FollowsTheArgumentsThenTheBundleThenLocal)
{
    const PlumoraApplicationBundle bundle{std::nullopt, GetParam().bundleDefault};
    EXPECT_EQ(R::runtimeSource(GetParam().arguments, bundle), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSource,
    ::testing::Values(
        SourceCase{"nothingGivesLocal", {"fablewisp"}, std::nullopt, "local"},
        SourceCase{"separateValue", {"fablewisp", "--runtime", "bundled"}, std::nullopt, "bundled"},
        SourceCase{"singleDashSeparateValue", {"fablewisp", "-runtime", "bundled"}, std::nullopt, "bundled"},
        SourceCase{
            "assignmentUpperCasePadded", {"fablewisp", "  --RUNTIME=BUNDLED  "}, std::nullopt, "bundled"},
        SourceCase{
            "valueCaseAndPaddingIgnored", {"fablewisp", "--runtime", " Bundled\n"}, std::nullopt, "bundled"},
        SourceCase{"flagLastFallsToBundle", {"fablewisp", "--runtime"}, "bundled", "bundled"},
        SourceCase{"flagLastFallsToLocal", {"fablewisp", "--runtime"}, std::nullopt, "local"},
        SourceCase{"unknownValueEndsTheWalk",
                   {"fablewisp", "--runtime", "remote", "--runtime=bundled"},
                   std::nullopt,
                   "local"},
        SourceCase{
            "firstMatchWins", {"fablewisp", "--runtime=local", "--runtime", "bundled"}, "bundled", "local"},
        SourceCase{
            "singleDashAssignmentPassedOver", {"fablewisp", "-runtime=bundled"}, std::nullopt, "local"},
        SourceCase{"singleDashAssignmentThenRealOne",
                   {"fablewisp", "-runtime=local", "--runtime=bundled"},
                   std::nullopt,
                   "bundled"},
        SourceCase{"bundleDefaultMixedCasePadded", {"fablewisp"}, "  BuNdLeD ", "bundled"},
        SourceCase{"unknownBundleDefault", {"fablewisp"}, "remote", "local"},
        SourceCase{"argumentBeatsBundle", {"fablewisp", "--runtime=local"}, "bundled", "local"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Environment switches and lists

TEST(RuntimeConfigParseOptionalBool, ReadsTheSwitchWords)
{
    const std::pair<const char*, std::optional<bool>> cases[] = {{"1", true},
                                                                 {"true", true},
                                                                 {" YES ", true},
                                                                 {"On", true},
                                                                 {"0", false},
                                                                 {"false", false},
                                                                 {"No", false},
                                                                 {"OFF\n", false},
                                                                 {"", std::nullopt},
                                                                 {"2", std::nullopt},
                                                                 {"enabled", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(R::parseOptionalBool(QString::fromLatin1(text)), expected) << "\"" << text << "\"";
}

using IDs = std::optional<std::vector<QString>>;

TEST(RuntimeConfigCompanionIDs, TrimsLowerCasesAndDropsEmptyAndRepeatedEntries)
{
    EXPECT_EQ(R::normalizedCompanionIDs(std::optional<QString>(" Doru ,, doru,Maple ,DORU, ")),
              IDs(std::vector<QString>{"doru", "maple"}));
}

TEST(RuntimeConfigCompanionIDs, APresentSourceAlwaysGivesAList)
{
    EXPECT_EQ(R::normalizedCompanionIDs(std::optional<QString>("")), IDs(std::vector<QString>{}));
    EXPECT_EQ(R::normalizedCompanionIDs(std::optional<QString>(" , ,")), IDs(std::vector<QString>{}));
    EXPECT_EQ(R::normalizedCompanionIDs(IDs(std::vector<QString>{})), IDs(std::vector<QString>{}));
    EXPECT_EQ(R::normalizedCompanionIDs(std::optional<QString>()), IDs());
    EXPECT_EQ(R::normalizedCompanionIDs(IDs()), IDs());
}

// --- Resolution: every field from its sources in order

struct ResolutionCase
{
    const char* name;
    QProcessEnvironment environment;
    const char* bundled; // the resource file's JSON, or null for none
    const char* user;    // the user's file's JSON, or null for none
    const char* key;     // the resolved field, by its JSON key
    Json expected;       // null: the field is empty
};

class RuntimeConfigResolution : public ::testing::TestWithParam<ResolutionCase>
{
};

TEST_P(RuntimeConfigResolution, TakesTheFirstSourcePresent)
{
    const ResolutionCase& row = GetParam();
    const auto decodeOrNone = [](const char* text) {
        return text ? std::optional<R>(R::decode(QByteArray(text))) : std::nullopt;
    };
    const Json resolved =
        record::encode(R::resolve(row.environment, decodeOrNone(row.bundled), decodeOrNone(row.user)));
    const Json actual = resolved.contains(row.key) ? resolved.at(row.key) : Json();
    EXPECT_EQ(actual, row.expected) << "resolved: " << resolved.dump();
}

const char* const kProductionFiles =
    R"({"supabaseURL": "https://bundled.example", "supabasePublishableKey": "bundled-key",
    "supabaseURL-dev": "https://bundled-dev.example", "supabasePublishableKey-dev": "bundled-dev-key"})";
const char* const kUserFiles =
    R"({"supabaseURL": "https://user.example", "supabasePublishableKey": "user-key",
    "supabaseURL-dev": "https://user-dev.example", "supabasePublishableKey-dev": "user-dev-key"})";

INSTANTIATE_TEST_SUITE_P(
    Backend, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{
            "productionUserURLWins", {}, kProductionFiles, kUserFiles, "supabaseURL", "https://user.example"},
        ResolutionCase{"productionFallsToBundledURL",
                       {},
                       kProductionFiles,
                       "{}",
                       "supabaseURL",
                       "https://bundled.example"},
        ResolutionCase{"noURLAnywhere", {}, nullptr, nullptr, "supabaseURL", nullptr},
        ResolutionCase{"environmentURLWins", environmentOf({{"SUPABASE_URL", "https://env.example"}}),
                       kProductionFiles, kUserFiles, "supabaseURL", "https://env.example"},
        ResolutionCase{"emptyEnvironmentURLIgnored", environmentOf({{"SUPABASE_URL", ""}}), kProductionFiles,
                       kUserFiles, "supabaseURL", "https://user.example"},
        ResolutionCase{"malformedEnvironmentURLIgnored", environmentOf({{"SUPABASE_URL", "http://[broken"}}),
                       kProductionFiles, kUserFiles, "supabaseURL", "https://user.example"},
        ResolutionCase{"developmentUserDevURLWins", environmentOf({{"SUPABASE_ENV", "DEV "}}),
                       kProductionFiles, kUserFiles, "supabaseURL", "https://user-dev.example"},
        ResolutionCase{"developmentFallsToBundledDevURL", environmentOf({{"SUPABASE_ENV", "dev"}}),
                       kProductionFiles, R"({"supabaseURL": "https://user.example"})", "supabaseURL",
                       "https://bundled-dev.example"},
        ResolutionCase{
            "developmentFallsToBundledProductionNotUsers", environmentOf({{"SUPABASE_ENV", "dev"}}),
            R"({"supabaseURL": "https://bundled.example"})", R"({"supabaseURL": "https://user.example"})",
            "supabaseURL", "https://bundled.example"},
        ResolutionCase{"developmentEnvironmentURLWins",
                       environmentOf({{"SUPABASE_ENV", "dev"}, {"SUPABASE_URL", "https://env.example"}}),
                       kProductionFiles, kUserFiles, "supabaseURL", "https://env.example"},
        ResolutionCase{"bundledSelectorBeatsUsers",
                       {},
                       R"({"supabaseEnvironment": "prod"})",
                       R"({"supabaseEnvironment": "dev", "supabaseURL": "https://user.example",
                           "supabaseURL-dev": "https://user-dev.example"})",
                       "supabaseURL",
                       "https://user.example"},
        ResolutionCase{"usersSelectorCountsWithoutBundledOne",
                       {},
                       "{}",
                       R"({"supabaseEnvironment": " Dev", "supabaseURL-dev": "https://user-dev.example"})",
                       "supabaseURL",
                       "https://user-dev.example"},
        ResolutionCase{"environmentSelectorBeatsFiles", environmentOf({{"SUPABASE_ENV", "prod"}}),
                       R"({"supabaseEnvironment": "dev"})", kUserFiles, "supabaseURL",
                       "https://user.example"},
        ResolutionCase{
            "productionUserKeyWins", {}, kProductionFiles, kUserFiles, "supabasePublishableKey", "user-key"},
        ResolutionCase{
            "publishableKeyEnvironmentFirst",
            environmentOf({{"SUPABASE_PUBLISHABLE_KEY", "env-key"}, {"SUPABASE_ANON_KEY", "anon"}}),
            kProductionFiles, kUserFiles, "supabasePublishableKey", "env-key"},
        ResolutionCase{"anonKeySecond", environmentOf({{"SUPABASE_ANON_KEY", "anon"}}), kProductionFiles,
                       kUserFiles, "supabasePublishableKey", "anon"},
        ResolutionCase{"emptyEnvironmentKeyHidesTheFiles", environmentOf({{"SUPABASE_PUBLISHABLE_KEY", ""}}),
                       kProductionFiles, kUserFiles, "supabasePublishableKey", ""},
        ResolutionCase{"noKeyAnywhereIsEmptyText", {}, nullptr, nullptr, "supabasePublishableKey", ""},
        ResolutionCase{"developmentUserDevKeyWins", environmentOf({{"SUPABASE_ENV", "dev"}}),
                       kProductionFiles, kUserFiles, "supabasePublishableKey", "user-dev-key"},
        ResolutionCase{"developmentFallsToBundledDevKey", environmentOf({{"SUPABASE_ENV", "dev"}}),
                       kProductionFiles, R"({"supabasePublishableKey": "user-key"})",
                       "supabasePublishableKey", "bundled-dev-key"},
        ResolutionCase{"developmentFallsToBundledProductionKey", environmentOf({{"SUPABASE_ENV", "dev"}}),
                       R"({"supabasePublishableKey": "bundled-key"})",
                       R"({"supabasePublishableKey": "user-key"})", "supabasePublishableKey", "bundled-key"},
        ResolutionCase{"developmentNoKeyIsEmptyText", environmentOf({{"SUPABASE_ENV", "dev"}}), nullptr,
                       R"({"supabasePublishableKey": "user-key"})", "supabasePublishableKey", ""},
        ResolutionCase{"devURLAlwaysEmpty", {}, kProductionFiles, kUserFiles, "supabaseURL-dev", nullptr},
        ResolutionCase{
            "devKeyAlwaysEmpty", {}, kProductionFiles, kUserFiles, "supabasePublishableKey-dev", nullptr},
        ResolutionCase{"selectorAlwaysEmpty", environmentOf({{"SUPABASE_ENV", "dev"}}),
                       R"({"supabaseEnvironment": "dev"})", nullptr, "supabaseEnvironment", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Voice, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{
            "redirectDefault", {}, nullptr, nullptr, "supabaseRedirectURL", "fablewisp://auth-callback"},
        ResolutionCase{"redirectFromFile",
                       {},
                       R"({"supabaseRedirectURL": "fablewisp://bundled"})",
                       R"({"supabaseRedirectURL": "fablewisp://user"})",
                       "supabaseRedirectURL",
                       "fablewisp://user"},
        ResolutionCase{
            "redirectFromEnvironment", environmentOf({{"SUPABASE_REDIRECT_URL", "fablewisp://env"}}), nullptr,
            R"({"supabaseRedirectURL": "fablewisp://user"})", "supabaseRedirectURL", "fablewisp://env"},
        ResolutionCase{"emptyRedirectInEnvironmentIgnored", environmentOf({{"SUPABASE_REDIRECT_URL", ""}}),
                       nullptr, nullptr, "supabaseRedirectURL", "fablewisp://auth-callback"},
        ResolutionCase{"voiceKeyFromEnvironment", environmentOf({{"ELEVENLABS_API_KEY", " env "}}), nullptr,
                       R"({"elevenLabsAPIKey": "user"})", "elevenLabsAPIKey", " env "},
        ResolutionCase{"voiceKeyFromUsersFile",
                       {},
                       nullptr,
                       R"({"elevenLabsAPIKey": "user"})",
                       "elevenLabsAPIKey",
                       "user"},
        ResolutionCase{"voiceKeyInResourceFileNeverUsed",
                       {},
                       R"({"elevenLabsAPIKey": "shipped"})",
                       "{}",
                       "elevenLabsAPIKey",
                       nullptr},
        ResolutionCase{
            "speechModelDefault", {}, nullptr, nullptr, "elevenLabsSpeechModel", "eleven_flash_v2_5"},
        ResolutionCase{"speechModelFromBundled",
                       {},
                       R"({"elevenLabsSpeechModel": "b"})",
                       "{}",
                       "elevenLabsSpeechModel",
                       "b"},
        ResolutionCase{"speechModelFromEnvironment", environmentOf({{"PLUMORA_ELEVENLABS_MODEL", "e"}}),
                       R"({"elevenLabsSpeechModel": "b"})", R"({"elevenLabsSpeechModel": "u"})",
                       "elevenLabsSpeechModel", "e"},
        ResolutionCase{
            "baseURLDefault", {}, nullptr, nullptr, "elevenLabsBaseURL", "https://api.elevenlabs.io"},
        ResolutionCase{"baseURLPlumoraVariableFirst",
                       environmentOf({{"PLUMORA_ELEVENLABS_BASE_URL", "https://plumora.example"},
                                      {"ELEVENLABS_BASE_URL", "https://vendor.example"}}),
                       nullptr, R"({"elevenLabsBaseURL": "https://user.example"})", "elevenLabsBaseURL",
                       "https://plumora.example"},
        ResolutionCase{"baseURLVendorVariableSecond",
                       environmentOf({{"PLUMORA_ELEVENLABS_BASE_URL", ""},
                                      {"ELEVENLABS_BASE_URL", "https://vendor.example"}}),
                       nullptr, R"({"elevenLabsBaseURL": "https://user.example"})", "elevenLabsBaseURL",
                       "https://vendor.example"},
        ResolutionCase{"baseURLFromFile",
                       {},
                       nullptr,
                       R"({"elevenLabsBaseURL": "https://user.example"})",
                       "elevenLabsBaseURL",
                       "https://user.example"},
        ResolutionCase{
            "agentOverrideFromEnvironment", environmentOf({{"PLUMORA_VOICE_AGENT_ID", "agent-env"}}), nullptr,
            R"({"realtimeVoiceAgentIDOverride": "agent-user"})", "realtimeVoiceAgentIDOverride", "agent-env"},
        ResolutionCase{"agentOverrideFromFile",
                       {},
                       R"({"realtimeVoiceAgentIDOverride": "agent-bundled"})",
                       nullptr,
                       "realtimeVoiceAgentIDOverride",
                       "agent-bundled"},
        ResolutionCase{"noAgentOverride", {}, nullptr, nullptr, "realtimeVoiceAgentIDOverride", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    ChatModel, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{"noServerNamedLeavesDiscovery", {}, nullptr, nullptr, "chatModelURL", nullptr},
        ResolutionCase{"serverFromBundled",
                       {},
                       R"({"chatModelURL": "http://127.0.0.1:11434/v1"})",
                       "{}",
                       "chatModelURL",
                       "http://127.0.0.1:11434/v1"},
        ResolutionCase{"serverFromUsersFileOverBundled",
                       {},
                       R"({"chatModelURL": "http://127.0.0.1:11434/v1"})",
                       R"({"chatModelURL": "https://models.example/v1"})",
                       "chatModelURL",
                       "https://models.example/v1"},
        ResolutionCase{"serverFromEnvironmentOverFiles",
                       environmentOf({{"PLUMORA_CHAT_MODEL_URL", "http://127.0.0.1:8080/v1"}}), nullptr,
                       R"({"chatModelURL": "https://models.example/v1"})", "chatModelURL",
                       "http://127.0.0.1:8080/v1"},
        ResolutionCase{"malformedServerInEnvironmentIgnored",
                       environmentOf({{"PLUMORA_CHAT_MODEL_URL", "http://[broken"}}), nullptr,
                       R"({"chatModelURL": "https://models.example/v1"})", "chatModelURL",
                       "https://models.example/v1"},
        ResolutionCase{"modelFromUsersFile",
                       {},
                       R"({"chatModel": "shipped"})",
                       R"({"chatModel": "llama3.2"})",
                       "chatModel",
                       "llama3.2"},
        ResolutionCase{"modelFromEnvironment", environmentOf({{"PLUMORA_CHAT_MODEL", "qwen2.5"}}), nullptr,
                       R"({"chatModel": "llama3.2"})", "chatModel", "qwen2.5"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Switches, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{"gateDefaultFalse", {}, nullptr, nullptr, "kIDAppGateEnabled", false},
        ResolutionCase{"gateYesInAnyCase", environmentOf({{"PLUMORA_KID_APP_GATE_ENABLED", "YeS"}}), nullptr,
                       R"({"kIDAppGateEnabled": false})", "kIDAppGateEnabled", true},
        ResolutionCase{"gateUnknownWordLeavesTheFiles",
                       environmentOf({{"PLUMORA_KID_APP_GATE_ENABLED", "maybe"}}),
                       R"({"kIDAppGateEnabled": true})", nullptr, "kIDAppGateEnabled", true},
        ResolutionCase{"gateEnvironmentFalseWins", environmentOf({{"PLUMORA_KID_APP_GATE_ENABLED", "off"}}),
                       R"({"kIDAppGateEnabled": true})", nullptr, "kIDAppGateEnabled", false},
        ResolutionCase{"gateURLFromEnvironment",
                       environmentOf({{"PLUMORA_KID_APP_GATE_URL", "https://gate.env"}}), nullptr,
                       R"({"kIDAppGateURL": "https://gate.user"})", "kIDAppGateURL", "https://gate.env"},
        ResolutionCase{"gateURLFromFile",
                       {},
                       nullptr,
                       R"({"kIDAppGateURL": "https://gate.user"})",
                       "kIDAppGateURL",
                       "https://gate.user"},
        ResolutionCase{"walletDefaultFalse", {}, nullptr, nullptr, "web3AuthEnabled", false},
        ResolutionCase{"walletFromEnvironment", environmentOf({{"PLUMORA_WEB3_AUTH_ENABLED", " 1 "}}),
                       nullptr, nullptr, "web3AuthEnabled", true},
        ResolutionCase{"walletFromFile",
                       {},
                       R"({"web3AuthEnabled": true})",
                       R"({"web3AuthEnabled": false})",
                       "web3AuthEnabled",
                       false},
        ResolutionCase{"walletLinkFromEnvironment",
                       environmentOf({{"PLUMORA_WEB3_LINK_URL", "https://link.env"}}), nullptr,
                       R"({"web3LinkURL": "https://link.user"})", "web3LinkURL", "https://link.env"},
        ResolutionCase{"walletLinkBadEnvironmentIgnored", environmentOf({{"PLUMORA_WEB3_LINK_URL", ""}}),
                       nullptr, R"({"web3LinkURL": "https://link.user"})", "web3LinkURL",
                       "https://link.user"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Companions, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{"enabledFromEnvironmentNormalised",
                       environmentOf({{"PLUMORA_ENABLED_COMPANION_IDS", " Doru ,,doru, MAPLE"}}), nullptr,
                       R"({"enabledCompanionIDs": ["user"]})", "enabledCompanionIDs",
                       Json::array({"doru", "maple"})},
        ResolutionCase{
            "enabledBeatsActive",
            environmentOf({{"PLUMORA_ENABLED_COMPANION_IDS", "a"}, {"PLUMORA_ACTIVE_COMPANION_IDS", "b"}}),
            nullptr, nullptr, "enabledCompanionIDs", Json::array({"a"})},
        ResolutionCase{"activeReadWhenEnabledAbsent", environmentOf({{"PLUMORA_ACTIVE_COMPANION_IDS", "B"}}),
                       nullptr, R"({"enabledCompanionIDs": ["user"]})", "enabledCompanionIDs",
                       Json::array({"b"})},
        ResolutionCase{
            "emptyEnabledHidesActiveAndFiles",
            environmentOf({{"PLUMORA_ENABLED_COMPANION_IDS", ""}, {"PLUMORA_ACTIVE_COMPANION_IDS", "b"}}),
            nullptr, R"({"enabledCompanionIDs": ["user"]})", "enabledCompanionIDs", Json::array()},
        ResolutionCase{"enabledFromUsersListNormalised",
                       {},
                       R"({"enabledCompanionIDs": ["bundled"]})",
                       R"({"enabledCompanionIDs": [" User", "user", ""]})",
                       "enabledCompanionIDs",
                       Json::array({"user"})},
        ResolutionCase{"enabledFromBundledList",
                       {},
                       R"({"enabledCompanionIDs": ["Bundled"]})",
                       "{}",
                       "enabledCompanionIDs",
                       Json::array({"bundled"})},
        ResolutionCase{"partnersFromEnvironmentNormalised",
                       environmentOf({{"PLUMORA_PARTNER_PACK_IDS", " Tansy ,,tansy"}}),
                       R"({"partnerPackIDs": []})", nullptr, "partnerPackIDs", Json::array({"tansy"})},
        ResolutionCase{"partnersFromUsersFileOverTheShippedEmptyList",
                       {},
                       R"({"partnerPackIDs": []})",
                       R"({"partnerPackIDs": ["Mochi"]})",
                       "partnerPackIDs",
                       Json::array({"mochi"})},
        ResolutionCase{
            "partnersShippedEmpty", {}, R"({"partnerPackIDs": []})", "{}", "partnerPackIDs", Json::array()},
        ResolutionCase{"partnerVoiceFromUsersFileOverTheShippedEmptyOne",
                       {},
                       R"({"partnerVoiceID": ""})",
                       R"({"partnerVoiceID": "PartnerVoice00000001"})",
                       "partnerVoiceID",
                       "PartnerVoice00000001"},
        ResolutionCase{"emptyUsersListStopsFallThrough",
                       {},
                       R"({"enabledCompanionIDs": ["bundled"]})",
                       R"({"enabledCompanionIDs": []})",
                       "enabledCompanionIDs",
                       Json::array()},
        ResolutionCase{"noEnabledList", {}, nullptr, nullptr, "enabledCompanionIDs", nullptr},
        ResolutionCase{"disabledEmptyEnvironmentGivesEmptyList",
                       environmentOf({{"PLUMORA_DISABLED_COMPANION_IDS", ""}}),
                       R"({"disabledCompanionIDs": ["b"]})", R"({"disabledCompanionIDs": ["u"]})",
                       "disabledCompanionIDs", Json::array()},
        ResolutionCase{"disabledFromUsersList",
                       {},
                       R"({"disabledCompanionIDs": ["b"]})",
                       R"({"disabledCompanionIDs": ["U"]})",
                       "disabledCompanionIDs",
                       Json::array({"u"})},
        ResolutionCase{"disabledFromBundledList",
                       {},
                       R"({"disabledCompanionIDs": ["b"]})",
                       nullptr,
                       "disabledCompanionIDs",
                       Json::array({"b"})}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Keys, RuntimeConfigResolution,
    ::testing::Values(
        ResolutionCase{"analyticsTokenFromEnvironment", environmentOf({{"POSTHOG_PROJECT_TOKEN", "env"}}),
                       nullptr, R"({"postHogProjectToken": "user"})", "postHogProjectToken", "env"},
        ResolutionCase{"analyticsTokenFromFile",
                       {},
                       R"({"postHogProjectToken": "bundled"})",
                       nullptr,
                       "postHogProjectToken",
                       "bundled"},
        ResolutionCase{"emptyUserHostHidesBundled",
                       {},
                       R"({"postHogHost": "https://bundled"})",
                       R"({"postHogHost": ""})",
                       "postHogHost",
                       ""},
        ResolutionCase{"hostEnvironmentBeatsBoth", environmentOf({{"POSTHOG_HOST", "https://env"}}),
                       R"({"postHogHost": "https://bundled"})", R"({"postHogHost": ""})", "postHogHost",
                       "https://env"},
        ResolutionCase{"sentryFromEnvironment", environmentOf({{"SENTRY_DSN", "https://key@env/1"}}), nullptr,
                       R"({"sentryDSN": "https://key@user/1"})", "sentryDSN", "https://key@env/1"},
        ResolutionCase{"sentryFromFile",
                       {},
                       R"({"sentryDSN": "https://key@bundled/1"})",
                       nullptr,
                       "sentryDSN",
                       "https://key@bundled/1"},
        ResolutionCase{"sentryEnvironmentFileOnly", environmentOf({{"SENTRY_ENVIRONMENT", "env"}}),
                       R"({"sentryEnvironment": "production"})", nullptr, "sentryEnvironment", "production"},
        ResolutionCase{"discordInviteFileOnly",
                       {},
                       R"({"discordInviteURL": "b"})",
                       R"({"discordInviteURL": "u"})",
                       "discordInviteURL",
                       "u"},
        ResolutionCase{"productSiteHostFileOverBundle",
                       {},
                       R"({"productSiteHost": "bundled.example"})",
                       R"({"productSiteHost": "user.example"})",
                       "productSiteHost",
                       "user.example"},
        ResolutionCase{"checkoutKeyFileOnly", environmentOf({{"STRIPE_PUBLISHABLE_KEY", "env"}}),
                       R"({"stripePublishableKey": "pk_bundled"})", nullptr, "stripePublishableKey",
                       "pk_bundled"},
        ResolutionCase{"smallBundle",
                       {},
                       R"({"stripeSmallTokenBundleProductID": "s"})",
                       nullptr,
                       "stripeSmallTokenBundleProductID",
                       "s"},
        ResolutionCase{"mediumBundle",
                       {},
                       nullptr,
                       R"({"stripeMedTokenBundleProductID": "m"})",
                       "stripeMedTokenBundleProductID",
                       "m"},
        ResolutionCase{"largeBundle",
                       {},
                       R"({"stripeLargeTokenBundleProductID": "b"})",
                       R"({"stripeLargeTokenBundleProductID": "l"})",
                       "stripeLargeTokenBundleProductID",
                       "l"},
        ResolutionCase{"featuresMergedPerFeature",
                       {},
                       R"({"features": {"quests": "enabled", "food": "off"}})",
                       R"({"features": {"food": "soon", "nooks": false}})",
                       "features",
                       Json({{"quests", "enabled"}, {"food", "visibleDisabled"}, {"nooks", "off"}})},
        ResolutionCase{"noFeaturesAnywhere", {}, "{}", "{}", "features", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Decoding a configuration file

struct BrokenFileCase
{
    const char* name;
    const char* json;
    const char* member; // the member the error names
};

class RuntimeConfigBrokenFile : public ::testing::TestWithParam<BrokenFileCase>
{
};

TEST_P(RuntimeConfigBrokenFile, FailsAsAWholeNamingTheMember)
{
    try {
        R::decode(QByteArray(GetParam().json));
        FAIL() << "decoded a broken file";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), GetParam().member) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeConfigBrokenFile,
    ::testing::Values(
        BrokenFileCase{"notJson", R"({"elevenLabsAPIKey": "sk-secret)", ""},
        BrokenFileCase{"notAnObject", "[]", ""},
        BrokenFileCase{"textOfWrongType", R"({"postHogHost": 3})", "postHogHost"},
        BrokenFileCase{"booleanAsText", R"({"web3AuthEnabled": "yes"})", "web3AuthEnabled"},
        BrokenFileCase{"emptyURL", R"({"supabaseURL": ""})", "supabaseURL"},
        BrokenFileCase{"malformedURL", R"({"supabaseURL-dev": "http://[x"})", "supabaseURL-dev"},
        BrokenFileCase{"listOfNumbers", R"({"enabledCompanionIDs": [1]})", "enabledCompanionIDs[0]"},
        BrokenFileCase{"unknownFeatureWord", R"({"features": {"quests": "someday"}})", "features.quests"},
        BrokenFileCase{"numericFeature", R"({"features": {"food": 1}})", "features.food"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimeConfigDecoding, SyntaxErrorsNeverQuoteTheFilesText)
{
    try {
        R::decode(QByteArray(R"({"elevenLabsAPIKey": "sk-canary-0042)"));
        FAIL() << "decoded a broken file";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(std::string(error.what()).find("canary"), std::string::npos) << error.what();
    }
}

TEST(RuntimeConfigDecoding, NullAndMissingKeysLeaveFieldsEmptyAndUnknownKeysAreIgnored)
{
    const R config = R::decode(R"({"supabaseURL": null, "somethingNew": {"a": 1}, "features": {"quests": null,
                                   "notAFeature": "whatever"}})");
    EXPECT_EQ(config, (R{.features = PlumoraRuntimeFeatureConfig{}}));
}

// The chat model's key lives in the secret store: a key written into a configuration file (or
// the shipped one) under any likely name is not taken up.
TEST(RuntimeConfigDecoding, AChatModelKeyInAFileIsNeverTakenUp)
{
    const char* const file =
        R"({"chatModelURL": "https://models.example/v1", "chatModelAPIKey": "sk-canary-7",
                                 "chatModelKey": "sk-canary-7", "chatModelApiKey": "sk-canary-7"})";
    const R resolved = R::resolve({}, R::decode(file), R::decode(file));
    EXPECT_EQ(resolved.chatModelURL, QUrl("https://models.example/v1"));
    EXPECT_FALSE(resolved.encoded().contains("canary")) << resolved.encoded().toStdString();
}

TEST(RuntimeConfigDecoding, EncodingWritesOnlySetFieldsAndReadsBack)
{
    R config;
    config.supabaseURLDev = QUrl("https://dev.example");
    config.kIDAppGateEnabled = false;
    config.enabledCompanionIDs = std::vector<QString>{};
    config.features = PlumoraRuntimeFeatureConfig{.food = PlumoraFeatureAvailability::visibleDisabled};
    const Json json = parseJson(config.encoded());
    EXPECT_EQ(json, Json({{"supabaseURL-dev", "https://dev.example"},
                          {"kIDAppGateEnabled", false},
                          {"enabledCompanionIDs", Json::array()},
                          {"features", {{"food", "visibleDisabled"}}}}));
    EXPECT_EQ(R::decode(config.encoded()), config);
}

} // namespace
} // namespace plumora
