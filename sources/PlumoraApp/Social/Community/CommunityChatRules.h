#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraAppSupport/Clock.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class RandomSource;

// The community chat's fixed rules and texts, apart from any state.
namespace CommunityChatRules {

// A body longer than this many user-perceived characters is refused.
inline constexpr int maximumMessageCharacters = 600;
// How many messages of each channel are fetched and kept.
inline constexpr int fetchLimitPerChannel = 80;

// What the page's status line says for the current state.
struct StatusFacts
{
    bool loading = false;
    bool liveConnected = false;
    bool everSynced = false;
    PlumoraCommunityChatChannel selectedChannel = PlumoraCommunityChatChannel::general;
};
QString resolvedCommunityChatStatusMessage(const StatusFacts& facts, bool joiningIfNeeded);
// "Live in Global Chat" or "Browsing Global Chat".
QString liveOrBrowsingText(bool liveConnected, PlumoraCommunityChatChannel channel);

// The draft as it is sent: white space and line breaks removed at both ends.
QString trimmedCommunityChatBody(const QString& draft);
// User-perceived characters (grapheme clusters): an emoji or a letter with its marks counts once.
int userPerceivedCharacterCount(const QString& text);
bool exceedsMessageLimit(const QString& trimmedBody);

// The request id of a send: the remembered one when the same body is sent again, else a new one.
QUuid communityChatRequestID(const std::optional<QUuid>& retryRequestID,
                             const std::optional<QString>& retryBody, const QString& body);

// What a send's answer does to the page.
struct SendOutcomeEffect
{
    // Forget the remembered request id and body (the send is confirmed).
    bool clearsRetry = false;
    // Put the typed text back into the draft and remember the request id and body.
    bool restoresDraft = false;
    // The message to upsert into its channel (and then the sync time is now).
    std::optional<PlumoraCommunityChatMessage> upsert;
    QString statusLine;
    QString modelStatusMessage;
};
SendOutcomeEffect sendOutcomeEffect(const CommunityChatSendResult& result,
                                    PlumoraCommunityChatChannel selectedChannel, bool liveConnected);

// Seconds until the next resync: 52 to 68 while the live stream runs, else 12 to 18.
double resyncDelaySeconds(bool liveConnected, RandomSource& random);
// The wait before the events task tries again after its `failures`-th failure in a row to load
// or go live: 2, 4, 8, 16, then 20 seconds, so a backend that comes back is live within 30 s.
Duration liveRetryDelay(int failures);
// The seconds as whole milliseconds (halves away from zero), never below zero.
Duration duration(double seconds);

} // namespace CommunityChatRules

} // namespace plumora
