#pragma once

#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraServices/Updater/PlumoraUpdateAvailability.h"

#include <QColor>
#include <QString>

#include <optional>

namespace plumora {

// What the home companion card says and which of its three faces it shows, from plain values.
struct PlumoraMenuGlassTheme;

namespace CompanionHomeCardText {

enum class Mode {
    choose,    // the companion selection prompt: title and the switcher grid
    switching, // the switcher is open: title, its button and the grid
    home,      // identity, pills, switcher button and the three actions
};
Mode mode(bool selectionPromptActive, bool switcherExpanded);
// The header title of the choose and switching modes; empty at home.
QString headerTitle(Mode mode);

// "Lv 3"; a level below 1 reads as 1.
QString levelText(int level);

struct StreakPill
{
    QString value;
    bool lit = false; // the streak tint; otherwise the secondary glass ink
    QString tooltip;
};
StreakPill streakPill(int count, bool todayRecorded);

// The token pill's number: the balance with the pending delta, never below 0.
QString tokenValue(int balance, int pendingDelta);

struct SwitcherButton
{
    QString helpText;
    bool enabled = false;
    bool active = false;
    bool showsProgress = false;
};
SwitcherButton switcherButton(qsizetype rosterCount, qsizetype packCount, const QString& companionName,
                              bool expanded, bool swapRunning);

// The banner's text while an update waits to be installed; none in every other state.
std::optional<QString> updateBannerText(const PlumoraUpdateAvailability& availability);

// --- The three actions

struct TalkButton
{
    QString title;
    QString symbol;
    QString keyHint;
    QString accessibleName;
    QString helpText;
    double fillOpacity = 0.94;
};
TalkButton talkButton(const QString& companionName, bool voiceActive, RealtimeVoiceHotkeyChord chord);
// The chord as the button shows it ("Ctrl Alt"); its help text spells it as `longChordHint` does.
QString shortChordHint(RealtimeVoiceHotkeyChord chord);

// The chat button's keycap: the chat opens with a double tap of Alt.
inline constexpr auto chatKeyHint = "Alt Alt";
QString chatAccessibleName(const QString& companionName);
QString chatHelpText(const QString& companionName);
QString nookHelpText(const QString& companionName);

// The choose-confirm card: its question, with the name as the pack gives it (even empty), and
// the "Confirm" fill's brand-blue opacity, stronger without transparency.
QString chooseConfirmQuestion(const QString& displayName);
double chooseConfirmFillOpacity(bool reduceTransparency);
// The card's base under its white veil: the panel base on the side of the theme's text, so its
// dark text sits on a light card and its light text on a dark one.
QColor chooseConfirmCardBase(const PlumoraMenuGlassTheme& theme);

} // namespace CompanionHomeCardText

} // namespace plumora
