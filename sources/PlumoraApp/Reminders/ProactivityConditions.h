#pragma once

#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace plumora {

// Where a check-in line takes its subject from: a picture of the screen or the recent chats.
enum class ProactivityCheckInSource { screenshot, memory };

PLUMORA_JSON_TEXT_ENUM(ProactivityCheckInSource, {ProactivityCheckInSource::screenshot, "screenshot"},
                       {ProactivityCheckInSource::memory, "memory"})

// Whether a check-in may start now: one snapshot of everything the decision reads.
struct ProactivityConditionState
{
    // The user must have left the keyboard and pointer alone this long, and been at the computer
    // this long.
    static constexpr double minimumInputIdleSeconds = 30;
    static constexpr double minimumPresenceSeconds = 300;

    CompanionTalkativenessLevel level = CompanionTalkativenessLevel::none;
    bool featureEnabled = false;
    double secondsSinceLastCompanionMessage = 0;
    double minimumGap = 0;
    double secondsSinceLastInput = 0;
    std::optional<double> secondsPresent;
    bool onDesktop = false;
    bool chatCollapsed = false;
    bool chatSessionReady = false;
    int sentToday = 0;
    int dailyCap = 0;
    bool sessionIdle = false;

    // The decision, its tests in order, the first failing one deciding.
    bool allHold() const;
    // The companion may still speak up now, whatever the timing says.
    bool deliveryGuardsHold() const { return onDesktop && chatCollapsed && chatSessionReady; }
};

namespace ProactivityConditions {

// Presence ends, and a gap between two samples restarts it, after this long.
inline constexpr double presenceTimeoutSeconds = 300;

// The least silence since the companion's last chat line, per level (infinite for none).
double minimumGap(CompanionTalkativenessLevel level);
// The most check-ins a day, per level.
int dailyCap(CompanionTalkativenessLevel level);
// The date's year, month and day in the local calendar, "%04d-%02d-%02d".
QString dayStamp(const QDateTime& date);
// Seconds from the newest assistant line to `now`; infinite without one.
double secondsSinceLastAssistantMessage(const std::vector<std::pair<QString, QDateTime>>& messages,
                                        const QDateTime& now);

} // namespace ProactivityConditions

// The user's continuous presence at the computer, sampled at each evaluation: input idle of
// 300 s or more ends it, and a sample more than 300 s after the previous one starts it afresh
// (the computer slept in between).
class ProactivityPresence
{
public:
    void sample(const QDateTime& now, double secondsSinceLastInput);
    std::optional<double> secondsPresent(const QDateTime& now) const;

private:
    std::optional<QDateTime> m_presentSinceAt;
    std::optional<QDateTime> m_lastSampleAt;
};

} // namespace plumora
