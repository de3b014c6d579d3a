#include "PlumoraApp/Menu/Pages/Developer/DeveloperProactivityReadouts.h"

#include "PlumoraApp/Menu/Pages/Developer/DeveloperTuningReadouts.h"

#include <cmath>

namespace plumora::DeveloperProactivityReadouts {
namespace {

QString mark(bool pass)
{
    return pass ? QStringLiteral("✓") : QStringLiteral("✗");
}

long long wholeSeconds(double seconds)
{
    // Not a number and negatives count as nothing; a huge value stays a number.
    if (!(seconds > 0))
        return 0;
    return seconds >= 1e15 ? (long long)1e15 : (long long)std::trunc(seconds);
}

} // namespace

QString elapsed(double seconds)
{
    const long long whole = wholeSeconds(seconds);
    if (whole < 60)
        return QString::number(whole) + QLatin1Char('s');
    return QString::number(whole / 60) + QStringLiteral("m ") +
           QStringLiteral("%1s").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString gapValue(const ProactivityConditionState& state)
{
    const double since = state.secondsSinceLastCompanionMessage;
    const QString silence = std::isfinite(since) ? elapsed(since) : QStringLiteral("never");
    const QString required = std::isfinite(state.minimumGap)
                                 ? QString::number(wholeSeconds(state.minimumGap) / 60) + QLatin1Char('m')
                                 : QStringLiteral("--");
    const bool pass = state.level != CompanionTalkativenessLevel::none && since >= state.minimumGap;
    return silence + QStringLiteral(" / ") + required + QLatin1Char(' ') + mark(pass);
}

QString inputValue(const ProactivityConditionState& state)
{
    const int need = int(ProactivityConditionState::minimumInputIdleSeconds);
    return QString::number(wholeSeconds(state.secondsSinceLastInput)) + QStringLiteral("s (need ") +
           QString::number(need) + QStringLiteral("s) ") + mark(state.secondsSinceLastInput >= need);
}

QString arrivalValue(const ProactivityConditionState& state)
{
    if (!state.secondsPresent)
        return QStringLiteral("away ") + mark(false);
    const double need = ProactivityConditionState::minimumPresenceSeconds;
    return elapsed(*state.secondsPresent) + QStringLiteral(" / ") + QString::number(int(need / 60)) +
           QStringLiteral("m ") + mark(*state.secondsPresent >= need);
}

QString capValue(const ProactivityConditionState& state)
{
    QString text = QString::number(state.sentToday) + QStringLiteral(" / ") +
                   QString::number(state.dailyCap) + QStringLiteral(" today");
    if (state.sentToday >= state.dailyCap)
        text += QStringLiteral(" capped");
    return text;
}

QString guardsValue(const ProactivityConditionState& state, bool voiceIdle)
{
    return QStringLiteral("desk") + mark(state.onDesktop) + QStringLiteral(" voice") + mark(voiceIdle) +
           QStringLiteral(" chat") + mark(state.chatCollapsed) + QStringLiteral(" sess") +
           mark(state.chatSessionReady);
}

QString pillTitle(const ProactivityConditionState& state)
{
    return (state.featureEnabled ? QStringLiteral("On") : QStringLiteral("Off")) + QStringLiteral(" · ") +
           DeveloperTuningReadouts::talkativenessName(state.level);
}

QString statusValue(const ProactivityConditionState& state)
{
    return state.sessionIdle ? QStringLiteral("idle") : QStringLiteral("generating");
}

} // namespace plumora::DeveloperProactivityReadouts
