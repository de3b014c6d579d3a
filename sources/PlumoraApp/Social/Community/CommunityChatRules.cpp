#include "PlumoraApp/Social/Community/CommunityChatRules.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace plumora::CommunityChatRules {

namespace {
const QChar kEllipsis(0x2026);
} // namespace

QString liveOrBrowsingText(bool liveConnected, PlumoraCommunityChatChannel channel)
{
    return (liveConnected ? QStringLiteral("Live in ") : QStringLiteral("Browsing ")) +
           PlumoraCommunityChatChannels::title(channel);
}

QString resolvedCommunityChatStatusMessage(const StatusFacts& facts, bool joiningIfNeeded)
{
    const QString joining = QStringLiteral("Joining community chat") + kEllipsis;
    if (facts.loading && joiningIfNeeded)
        return joining;
    if (facts.liveConnected)
        return liveOrBrowsingText(true, facts.selectedChannel);
    if (!facts.everSynced)
        return joiningIfNeeded ? joining : QStringLiteral("Connecting community chat") + kEllipsis;
    return liveOrBrowsingText(false, facts.selectedChannel);
}

QString trimmedCommunityChatBody(const QString& draft)
{
    return draft.trimmed();
}

int userPerceivedCharacterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

bool exceedsMessageLimit(const QString& trimmedBody)
{
    // Every grapheme holds at least one UTF-16 unit, so a short text needs no counting.
    return trimmedBody.size() > maximumMessageCharacters &&
           userPerceivedCharacterCount(trimmedBody) > maximumMessageCharacters;
}

QUuid communityChatRequestID(const std::optional<QUuid>& retryRequestID,
                             const std::optional<QString>& retryBody, const QString& body)
{
    if (retryRequestID && retryBody && *retryBody == body)
        return *retryRequestID;
    return QUuid::createUuid();
}

SendOutcomeEffect sendOutcomeEffect(const CommunityChatSendResult& result,
                                    PlumoraCommunityChatChannel selectedChannel, bool liveConnected)
{
    const QString title = PlumoraCommunityChatChannels::title(selectedChannel);
    const QString seconds = QString::number(result.retryAfterSeconds);
    SendOutcomeEffect effect;
    switch (result.kind) {
    case CommunityChatSendResult::Kind::sent:
        effect.clearsRetry = true;
        effect.upsert = result.message;
        effect.statusLine =
            liveConnected ? liveOrBrowsingText(true, selectedChannel) : QStringLiteral("Sent to ") + title;
        effect.modelStatusMessage = QStringLiteral("Sent a ") + title + QStringLiteral(" message");
        break;
    case CommunityChatSendResult::Kind::replayed:
        effect.clearsRetry = true;
        effect.upsert = result.message;
        effect.statusLine = liveConnected
                                ? liveOrBrowsingText(true, selectedChannel)
                                : QStringLiteral("Recovered your last ") + title + QStringLiteral(" message");
        effect.modelStatusMessage = QStringLiteral("Recovered your last community chat send");
        break;
    case CommunityChatSendResult::Kind::duplicateSuppressed:
        effect.restoresDraft = true;
        effect.upsert = result.message;
        effect.statusLine = QStringLiteral("That message just landed already. Edit it or wait ") + seconds +
                            QStringLiteral("s.");
        effect.modelStatusMessage = QStringLiteral("Fablewisp blocked a duplicate community chat message");
        break;
    case CommunityChatSendResult::Kind::rateLimited:
        effect.restoresDraft = true;
        effect.statusLine =
            QStringLiteral("You're sending too fast. Wait ") + seconds + QStringLiteral("s and try again.");
        effect.modelStatusMessage = QStringLiteral("Community chat is rate-limited right now");
        break;
    }
    return effect;
}

double resyncDelaySeconds(bool liveConnected, RandomSource& random)
{
    return liveConnected ? random.uniform(52, 68) : random.uniform(12, 18);
}

Duration liveRetryDelay(int failures)
{
    constexpr int longestSeconds = 20;
    const int exponent = std::clamp(failures, 1, 5);
    return std::chrono::seconds(std::min(1 << exponent, longestSeconds));
}

Duration duration(double seconds)
{
    if (!std::isfinite(seconds))
        return Duration::zero();
    const double milliseconds = std::round(seconds * 1000); // std::round rounds halves away from zero
    return std::chrono::milliseconds(std::max<qint64>(0, qint64(milliseconds)));
}

} // namespace plumora::CommunityChatRules
