#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardText.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora {
namespace {

namespace Text = CompanionHomeCardText;

TEST(CompanionHomeCardModes, ThePromptWinsOverTheSwitcherAndTheSwitcherOverHome)
{
    EXPECT_EQ(Text::mode(true, false), Text::Mode::choose);
    EXPECT_EQ(Text::mode(true, true), Text::Mode::choose);
    EXPECT_EQ(Text::mode(false, true), Text::Mode::switching);
    EXPECT_EQ(Text::mode(false, false), Text::Mode::home);
    EXPECT_EQ(Text::headerTitle(Text::Mode::choose), QStringLiteral("Choose a companion"));
    EXPECT_EQ(Text::headerTitle(Text::Mode::switching), QStringLiteral("Switch Companion"));
    EXPECT_TRUE(Text::headerTitle(Text::Mode::home).isEmpty());
}

TEST(CompanionHomeCardPills, LevelsBelowOneReadAsOne)
{
    EXPECT_EQ(Text::levelText(0), QStringLiteral("Lv 1"));
    EXPECT_EQ(Text::levelText(-4), QStringLiteral("Lv 1"));
    EXPECT_EQ(Text::levelText(12), QStringLiteral("Lv 12"));
}

TEST(CompanionHomeCardPills, TheStreakLightsOnlyOnceTodayIsRecorded)
{
    const Text::StreakPill recorded = Text::streakPill(1, true);
    EXPECT_TRUE(recorded.lit);
    EXPECT_EQ(recorded.tooltip, QStringLiteral("1-day streak — come back tomorrow to keep it going"));
    const Text::StreakPill notYet = Text::streakPill(1, false);
    EXPECT_FALSE(notYet.lit);
    EXPECT_EQ(notYet.value, QStringLiteral("1"));
    EXPECT_EQ(notYet.tooltip, QStringLiteral("Sign in and visit daily to build a streak"));
}

TEST(CompanionHomeCardPills, TokensAddThePendingDeltaAndNeverGoBelowZero)
{
    EXPECT_EQ(Text::tokenValue(10, 5), QStringLiteral("15"));
    EXPECT_EQ(Text::tokenValue(0, -3), QStringLiteral("0"));
    EXPECT_EQ(Text::tokenValue(45, -45), QStringLiteral("0"));
}

struct SwitcherCase
{
    const char* name;
    qsizetype roster;
    qsizetype packs;
    bool expanded;
    bool swapRunning;
    const char* helpText;
    bool enabled;
    bool active;
};

class SwitcherButtonHelp : public ::testing::TestWithParam<SwitcherCase>
{
};

TEST_P(SwitcherButtonHelp, SaysWhatTheButtonWouldDo)
{
    const SwitcherCase& row = GetParam();
    const Text::SwitcherButton button =
        Text::switcherButton(row.roster, row.packs, QStringLiteral("Mochi"), row.expanded, row.swapRunning);
    EXPECT_EQ(button.helpText, QString::fromUtf8(row.helpText));
    EXPECT_EQ(button.enabled, row.enabled);
    EXPECT_EQ(button.active, row.active);
    EXPECT_EQ(button.showsProgress, row.swapRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwitcherButtonHelp,
    ::testing::Values(
        SwitcherCase{"emptyRoster", 0, 0, false, false, "Only one companion is available right now.", false,
                     false},
        SwitcherCase{"oneCompanion", 1, 1, false, false, "Only one companion is available right now.", false,
                     false},
        SwitcherCase{"lineupWithOneUsable", 3, 1, false, false,
                     "Browse the companion lineup. Only Mochi is available right now.", true, false},
        SwitcherCase{"expanded", 2, 2, true, false, "Collapse companion switcher", true, true},
        SwitcherCase{"swapRunningKeepsTheText", 2, 2, false, true, "Switch companions", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionHomeCardBanner, ShowsOnlyForAnUpdateReadyToInstall)
{
    using Availability = PlumoraUpdateAvailability;
    EXPECT_EQ(Text::updateBannerText(Availability::readyToInstall(QStringLiteral("2.4.0"))),
              QStringLiteral("Restart to update · 2.4.0"));
    EXPECT_EQ(Text::updateBannerText(Availability::readyToInstall(QString())),
              QStringLiteral("Restart to update"));
    EXPECT_FALSE(Text::updateBannerText(Availability::available(QStringLiteral("2.4.0"))).has_value());
    EXPECT_FALSE(Text::updateBannerText(Availability::error(QStringLiteral("x"), false)).has_value());
    EXPECT_FALSE(Text::updateBannerText(Availability::idle()).has_value());
}

TEST(CompanionCardActions, TheTalkButtonNamesTheLinuxChord)
{
    const Text::TalkButton idle =
        Text::talkButton(QStringLiteral("Mochi"), false, RealtimeVoiceHotkeyChord::controlShift);
    EXPECT_EQ(idle.title, QStringLiteral("Talk to Mochi"));
    EXPECT_EQ(idle.keyHint, QStringLiteral("Ctrl Shift"));
    EXPECT_EQ(idle.helpText, QStringLiteral("Toggle voice chat (Ctrl + Shift)"));
    EXPECT_EQ(idle.fillOpacity, 0.94);
    EXPECT_EQ(
        Text::talkButton(QStringLiteral("Mochi"), false, RealtimeVoiceHotkeyChord::controlOption).helpText,
        QStringLiteral("Toggle voice chat (Ctrl + Alt)"));
    EXPECT_EQ(Text::shortChordHint(RealtimeVoiceHotkeyChord::optionCommand), QStringLiteral("Alt Super"));

    const Text::TalkButton talking =
        Text::talkButton(QStringLiteral("Mochi"), true, RealtimeVoiceHotkeyChord::controlOption);
    EXPECT_EQ(talking.title, QStringLiteral("Stop Talking"));
    EXPECT_EQ(talking.symbol, QStringLiteral("mic.slash.fill"));
    EXPECT_EQ(talking.accessibleName, QStringLiteral("Stop talking to Mochi"));
    EXPECT_EQ(talking.fillOpacity, 0.78);
}

TEST(CompanionCardActions, ChatAndNookNameTheCompanion)
{
    EXPECT_EQ(Text::chatHelpText(QStringLiteral("Tansy")),
              QStringLiteral("Chat with Tansy (double-tap Alt)"));
    EXPECT_EQ(Text::chatAccessibleName(QStringLiteral("Tansy")), QStringLiteral("Chat with Tansy"));
    EXPECT_EQ(Text::nookHelpText(QStringLiteral("Tansy")), QStringLiteral("Customize Tansy's nook"));
    EXPECT_STREQ(Text::chatKeyHint, "Alt Alt");
}

TEST(CompanionChooseConfirm, AsksWithTheNameAsItIsAndFillsStrongerWithoutTransparency)
{
    EXPECT_EQ(Text::chooseConfirmQuestion(QStringLiteral("Zuva")), QStringLiteral("Choose Zuva?"));
    EXPECT_EQ(Text::chooseConfirmQuestion(QString()), QStringLiteral("Choose ?"));
    EXPECT_EQ(Text::chooseConfirmQuestion(QStringLiteral("  sir Wobbleton of the Hills  ")),
              QStringLiteral("Choose   sir Wobbleton of the Hills  ?"));
    EXPECT_EQ(Text::chooseConfirmFillOpacity(false), 0.28);
    EXPECT_EQ(Text::chooseConfirmFillOpacity(true), 0.5);
}

// The card's question and "No" are in the theme's text colour: the base under them is the panel
// base on the text's other side, never the mid-grey the default depth's own base gave (the text
// itself passes through grey only where the scheme turns, near 0.9).
TEST(CompanionHomeCardText, TheConfirmCardsBaseContrastsWithItsText)
{
    for (const bool reduceTransparency : {false, true})
        for (const double depth : {0.0, 0.4, 0.78, 0.84, 0.97, 1.0}) {
            PlumoraMenuGlassTheme theme;
            theme.depth = depth;
            theme.reduceTransparency = reduceTransparency;
            const QColor base = Text::chooseConfirmCardBase(theme);
            const double gap = std::abs(base.lightnessF() - theme.primaryText().lightnessF());
            EXPECT_GT(gap, 0.7) << "depth " << depth << (reduceTransparency ? ", opaque" : "");
        }
}

} // namespace
} // namespace plumora
