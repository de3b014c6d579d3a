#include "PlumoraCompanionKit/Models/CompanionServiceManifest.h"
#include "PlumoraCompanionKit/Models/CompanionVoiceProfile.h"

#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

struct VoicePolicyCase
{
    const char* name;
    std::optional<bool> enabled;
    std::optional<QString> provider;
    std::optional<QString> voiceID;
    std::optional<QString> voiceConfig;
    std::optional<CompanionVoiceProfile> profile;
};

class ChatReplyVoice : public ::testing::TestWithParam<VoicePolicyCase>
{
};

TEST_P(ChatReplyVoice, FollowsThePacksServiceRecord)
{
    CompanionServiceManifest service;
    service.voiceReplyEnabled = GetParam().enabled;
    service.voiceProvider = GetParam().provider;
    service.voiceID = GetParam().voiceID;
    service.voiceConfig = GetParam().voiceConfig;
    EXPECT_EQ(CompanionVoicePolicy::chatReplyVoiceProfile(service), GetParam().profile);
}

const QString kConfig = QStringLiteral("{\"Stability\": 0.5}");

INSTANTIATE_TEST_SUITE_P(
    Cases, ChatReplyVoice,
    ::testing::Values(
        VoicePolicyCase{
            "fullRecord", true, QStringLiteral("elevenlabs"), QStringLiteral("Voice1"), kConfig,
            CompanionVoiceProfile{QStringLiteral("elevenlabs"), QStringLiteral("Voice1"), kConfig}},
        VoicePolicyCase{"missingSwitchIsOff", std::nullopt, QStringLiteral("elevenlabs"),
                        QStringLiteral("Voice1"), kConfig, std::nullopt},
        VoicePolicyCase{"switchedOff", false, QStringLiteral("elevenlabs"), QStringLiteral("Voice1"), kConfig,
                        std::nullopt},
        VoicePolicyCase{"providerTrimmedAndLowerCased", true, QStringLiteral("  ElevenLabs \n"),
                        QStringLiteral(" Voice1 "), QStringLiteral(" {} "),
                        CompanionVoiceProfile{QStringLiteral("elevenlabs"), QStringLiteral("Voice1"),
                                              QStringLiteral("{}")}},
        VoicePolicyCase{"anyProviderIsTaken", true, QStringLiteral("Other"), QStringLiteral("v"),
                        std::nullopt,
                        CompanionVoiceProfile{QStringLiteral("other"), QStringLiteral("v"), std::nullopt}},
        VoicePolicyCase{"blankProvider", true, QStringLiteral("  "), QStringLiteral("v"), std::nullopt,
                        std::nullopt},
        VoicePolicyCase{"missingProvider", true, std::nullopt, QStringLiteral("v"), std::nullopt,
                        std::nullopt},
        VoicePolicyCase{"blankVoice", true, QStringLiteral("elevenlabs"), QStringLiteral(" \t"), kConfig,
                        std::nullopt},
        VoicePolicyCase{
            "blankConfigurationIsLeftOut", true, QStringLiteral("elevenlabs"), QStringLiteral("v"),
            QStringLiteral("  \n"),
            CompanionVoiceProfile{QStringLiteral("elevenlabs"), QStringLiteral("v"), std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatReplyVoice, AnAbsentRecordGivesNoProfile)
{
    EXPECT_FALSE(CompanionVoicePolicy::chatReplyVoiceProfile(std::optional<CompanionServiceManifest>()));
}

TEST(ChatReplyVoice, SpokenRepliesKeepOnlyTheProviderTheApplicationSpeaksWith)
{
    CompanionServiceManifest service;
    service.voiceReplyEnabled = true;
    service.voiceProvider = QStringLiteral("Other");
    service.voiceID = QStringLiteral("v");
    EXPECT_TRUE(CompanionVoicePolicy::chatReplyVoiceProfile(service));
    EXPECT_FALSE(service.spokenReplyVoice());
    service.voiceProvider = QStringLiteral(" ELEVENLABS ");
    service.voiceConfig = QStringLiteral(" {} ");
    const auto spoken = service.spokenReplyVoice();
    const auto profile = CompanionVoicePolicy::chatReplyVoiceProfile(service);
    ASSERT_TRUE(spoken && profile);
    EXPECT_EQ(spoken->voiceID, profile->voiceID);
    EXPECT_EQ(spoken->voiceConfig, profile->voiceConfig);
}

} // namespace
