#include "PlumoraApp/Menu/Pages/Home/CompanionHomeCardText.h"

#include "PlumoraApp/DesignSystem/PlumoraMenuGlassTheme.h"

#include <algorithm>

namespace plumora::CompanionHomeCardText {

Mode mode(bool selectionPromptActive, bool switcherExpanded)
{
    if (selectionPromptActive)
        return Mode::choose;
    return switcherExpanded ? Mode::switching : Mode::home;
}

QString headerTitle(Mode mode)
{
    switch (mode) {
    case Mode::choose:
        return QStringLiteral("Choose a companion");
    case Mode::switching:
        return QStringLiteral("Switch Companion");
    case Mode::home:
        break;
    }
    return {};
}

QString levelText(int level)
{
    return QStringLiteral("Lv %1").arg(std::max(level, 1));
}

StreakPill streakPill(int count, bool todayRecorded)
{
    StreakPill pill{.value = QString::number(count), .lit = todayRecorded, .tooltip = {}};
    pill.tooltip = todayRecorded ? QString::number(count) +
                                       QStringLiteral("-day streak — come back tomorrow to keep it going")
                                 : QStringLiteral("Sign in and visit daily to build a streak");
    return pill;
}

QString tokenValue(int balance, int pendingDelta)
{
    const qint64 sum = qint64(balance) + pendingDelta;
    return QString::number(std::max<qint64>(sum, 0));
}

SwitcherButton switcherButton(qsizetype rosterCount, qsizetype packCount, const QString& companionName,
                              bool expanded, bool swapRunning)
{
    SwitcherButton button{.helpText = {},
                          .enabled = rosterCount >= 2,
                          .active = expanded || swapRunning,
                          .showsProgress = swapRunning};
    if (rosterCount <= 1)
        button.helpText = QStringLiteral("Only one companion is available right now.");
    else if (packCount <= 1)
        button.helpText = QStringLiteral("Browse the companion lineup. Only ") + companionName +
                          QStringLiteral(" is available right now.");
    else if (expanded)
        button.helpText = QStringLiteral("Collapse companion switcher");
    else
        button.helpText = QStringLiteral("Switch companions");
    return button;
}

std::optional<QString> updateBannerText(const PlumoraUpdateAvailability& availability)
{
    if (availability.kind != PlumoraUpdateAvailability::Kind::readyToInstall)
        return std::nullopt;
    if (availability.version.isEmpty())
        return QStringLiteral("Restart to update");
    return QStringLiteral("Restart to update · %1").arg(availability.version);
}

QString shortChordHint(RealtimeVoiceHotkeyChord chord)
{
    switch (chord) {
    case RealtimeVoiceHotkeyChord::controlOption:
        return QStringLiteral("Ctrl Alt");
    case RealtimeVoiceHotkeyChord::controlShift:
        return QStringLiteral("Ctrl Shift");
    case RealtimeVoiceHotkeyChord::optionCommand:
        return QStringLiteral("Alt Super");
    }
    return {};
}

TalkButton talkButton(const QString& companionName, bool voiceActive, RealtimeVoiceHotkeyChord chord)
{
    return TalkButton{
        .title = voiceActive ? QStringLiteral("Stop Talking") : QStringLiteral("Talk to ") + companionName,
        .symbol = voiceActive ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"),
        .keyHint = shortChordHint(chord),
        .accessibleName =
            (voiceActive ? QStringLiteral("Stop talking to ") : QStringLiteral("Talk to ")) + companionName,
        .helpText = QStringLiteral("Toggle voice chat (") + plumora::longChordHint(chord) + QLatin1Char(')'),
        .fillOpacity = voiceActive ? 0.78 : 0.94,
    };
}

QString chatAccessibleName(const QString& companionName)
{
    return QStringLiteral("Chat with ") + companionName;
}

QString chatHelpText(const QString& companionName)
{
    return QStringLiteral("Chat with ") + companionName + QStringLiteral(" (double-tap Alt)");
}

QString nookHelpText(const QString& companionName)
{
    return QStringLiteral("Customize ") + companionName + QStringLiteral("'s nook");
}

QString chooseConfirmQuestion(const QString& displayName)
{
    return QStringLiteral("Choose ") + displayName + QStringLiteral("?");
}

double chooseConfirmFillOpacity(bool reduceTransparency)
{
    return reduceTransparency ? 0.5 : 0.28;
}

QColor chooseConfirmCardBase(const PlumoraMenuGlassTheme& theme)
{
    // The depth's own base darkens long before the text turns light: under the veil it came out
    // mid-grey, and "No" read grey on grey.
    PlumoraMenuGlassTheme surface = theme;
    surface.depth = theme.colorScheme() == PlumoraMenuGlassTheme::ColorScheme::dark ? 1.0 : 0.0;
    return surface.panelBase();
}

} // namespace plumora::CompanionHomeCardText
