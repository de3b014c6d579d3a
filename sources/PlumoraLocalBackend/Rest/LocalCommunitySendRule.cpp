#include "PlumoraLocalBackend/Rest/LocalCommunitySendRule.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// The whole seconds left of a window of `window` seconds that began at `start`, at least 1.
int secondsLeft(const QDateTime& start, int window, const QDateTime& now)
{
    const double left = double(window) - double(start.msecsTo(now)) / 1000.0;
    return std::max(1, int(std::ceil(left)));
}

bool within(const QDateTime& time, int window, const QDateTime& now)
{
    // A message stamped after now (a clock set back) still counts as recent.
    return time.isValid() && time.msecsTo(now) < qint64(window) * 1000;
}

} // namespace

LocalCommunitySendRule::Verdict LocalCommunitySendRule::decide(const std::vector<Earlier>& earlier,
                                                               const QString& channel, const QString& body,
                                                               const QDateTime& now)
{
    Verdict verdict;
    std::optional<std::size_t> latestRepeat;
    std::vector<QDateTime> recent;
    for (std::size_t index = 0; index < earlier.size(); ++index) {
        const Earlier& message = earlier[index];
        if (within(message.createdAt, duplicateWindowSeconds, now) && message.channel == channel &&
            message.body == body && (!latestRepeat || earlier[*latestRepeat].createdAt < message.createdAt))
            latestRepeat = index;
        if (within(message.createdAt, rateWindowSeconds, now))
            recent.push_back(message.createdAt);
    }
    if (latestRepeat) {
        verdict.decision = Decision::duplicateSuppressed;
        verdict.repeated = latestRepeat;
        verdict.retryAfterSeconds =
            secondsLeft(earlier[*latestRepeat].createdAt, duplicateWindowSeconds, now);
        return verdict;
    }
    if (int(recent.size()) >= messagesPerRateWindow) {
        std::sort(recent.begin(), recent.end());
        // The send passes once enough of the recent ones have left the window.
        const QDateTime& freeing = recent[recent.size() - std::size_t(messagesPerRateWindow)];
        verdict.decision = Decision::rateLimited;
        verdict.retryAfterSeconds = secondsLeft(freeing, rateWindowSeconds, now);
    }
    return verdict;
}

} // namespace plumora
