#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

class RandomSource;

// The outcome of one step of the sleep-talk cycle on one surface (notch or desktop).
struct SleepCommentaryCycleState
{
    // The line to show now; none shows nothing.
    std::optional<QString> message;
    // The last sleep line shown, remembered so the next one differs.
    std::optional<QString> lastMessage;
    // When the line on show is to disappear.
    std::optional<QDateTime> visibleUntil;
    // When the next line may appear.
    std::optional<QDateTime> nextShowAt;

    bool operator==(const SleepCommentaryCycleState&) const = default;
};
using NotchSleepCycleState = SleepCommentaryCycleState;
using DesktopSleepCycleState = SleepCommentaryCycleState;

// What the companion murmurs in its sleep during a rest, and the lines it says as it lies down
// for a break. A sleep line shows for 3 to 5 s, the bubble then stays empty for 6 to 12 s, and
// the next line is never the one just shown. The cycle advances only when a step runs, so its
// resolution is the caller's cadence. Pure apart from the random draws; main thread.
namespace PlumoraSleepPresenceCopy {

const QStringList& sleepSoundLibrary();
const QStringList& sleepTransitionLibrary();

// Whether a bubble's text is one of the sleep lines (exactly). Any other text on show counts as no
// sleep line at all.
bool isSleepSound(const std::optional<QString>& message);

// One step of the cycle, the same rule on both surfaces: keep a line on show until its time is
// up, then hide it and set when the next may come; while hidden, wait without pushing that time
// further; once due, show a new line.
SleepCommentaryCycleState nextNotchSleepCycle(const std::optional<QString>& currentMessage,
                                              const std::optional<QString>& lastMessage,
                                              const std::optional<QDateTime>& visibleUntil,
                                              const std::optional<QDateTime>& nextShowAt,
                                              const QDateTime& now, RandomSource& random);
SleepCommentaryCycleState nextDesktopSleepCycle(const std::optional<QString>& currentMessage,
                                                const std::optional<QString>& lastMessage,
                                                const std::optional<QDateTime>& visibleUntil,
                                                const std::optional<QDateTime>& nextShowAt,
                                                const QDateTime& now, RandomSource& random);

inline constexpr double visibleMinimumSeconds = 3;
inline constexpr double visibleMaximumSeconds = 5;
inline constexpr double hiddenMinimumSeconds = 6;
inline constexpr double hiddenMaximumSeconds = 12;

} // namespace PlumoraSleepPresenceCopy

} // namespace plumora
