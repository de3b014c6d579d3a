#include "PlumoraApp/Menu/Pages/Settings/SettingsVoiceSectionsModel.h"

#include <gtest/gtest.h>

#include <limits>

namespace plumora::testing {
namespace {

using MenuSharedRows::VoiceOutputStatus;

// The Speaks slider's level names, each threshold belonging to the higher level.
TEST(SettingsVoiceSections, TheSpeaksSliderNamesTheLevelOfTheFrequency)
{
    const std::pair<double, const char*> cases[] = {
        {-1, "Silent"},
        {0, "Silent"},
        {0.11, "Silent"},
        {0.12, "Sparse"},
        {0.36, "Sparse"},
        {0.37, "Moderate"},
        {0.5, "Moderate"},
        {0.62, "Vocal"},
        {0.85, "Vocal"},
        {0.86, "Frequent"},
        {1, "Frequent"},
        {2, "Frequent"},
        {std::numeric_limits<double>::quiet_NaN(), "Silent"},
    };
    for (const auto& [frequency, name] : cases)
        EXPECT_EQ(SettingsVoiceSections::speaksLevelName(frequency), QString::fromLatin1(name)) << frequency;
}

// Dictation falls back to the English model where the user's language has none; the row says so.
TEST(SettingsVoiceSections, TheSpeechRecognitionRowNamesTheLanguageWhereItIsNotTheUsers)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        const char* name;
        std::optional<QLocale> dictation;
        QLocale user;
        const char* subtitle;
    } cases[] = {
        {"English for an English user", english, QLocale(QLocale::English, QLocale::UnitedKingdom),
         "Live transcription"},
        {"English under the C locale", english, QLocale::c(), "Live transcription"},
        {"English for a German user", english, QLocale(QLocale::German, QLocale::Germany),
         "Live transcription in English"},
        {"no recognizer at all", std::nullopt, QLocale(QLocale::German, QLocale::Germany),
         "Live transcription"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(SettingsVoiceSections::speechRecognitionSubtitle(row.dictation, row.user),
                  QString::fromLatin1(row.subtitle))
            << row.name;
}

TEST(SettingsVoiceSections, TheSoundSubtitleSaysTheVoiceStatus)
{
    const std::pair<VoiceOutputStatus, const char*> cases[] = {
        {VoiceOutputStatus::noVoice, "Unavailable"},
        {VoiceOutputStatus::silent, "Silent"},
        {VoiceOutputStatus::speaking, "Speaking"},
        {VoiceOutputStatus::active, "Ready"},
    };
    for (const auto& [status, subtitle] : cases)
        EXPECT_EQ(SettingsVoiceSections::soundSubtitle(status), QString::fromLatin1(subtitle));
    // The tests run in this order: no voice first, then silence, then speech.
    EXPECT_EQ(MenuSharedRows::voiceOutputStatus(false, false, 0, true), VoiceOutputStatus::noVoice);
    EXPECT_EQ(MenuSharedRows::voiceOutputStatus(true, true, 0.005, true), VoiceOutputStatus::silent);
    EXPECT_EQ(MenuSharedRows::voiceOutputStatus(true, true, 0.2, true), VoiceOutputStatus::speaking);
}

} // namespace
} // namespace plumora::testing
