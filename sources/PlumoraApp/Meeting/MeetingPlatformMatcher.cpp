#include "PlumoraApp/Meeting/MeetingPlatformMatcher.h"

#include <QRegularExpression>

namespace plumora {

namespace {

const QRegularExpression& meetingWordRegex()
{
    static const QRegularExpression expression(QStringLiteral("\\b(meet|zoom|teams|webex|huddle)\\b"));
    return expression;
}

// The whole address must be a meeting code, with at most a query after it.
const QRegularExpression& googleMeetRegex()
{
    static const QRegularExpression expression(
        QStringLiteral("^https?://meet\\.google\\.com/[a-z]{3,4}-[a-z]{4}-[a-z]{3,4}(\\?.*)?$"));
    return expression;
}

// Anchored at the start only: anything may follow the meeting number.
const QRegularExpression& zoomWebRegex()
{
    static const QRegularExpression expression(QStringLiteral("^https?://(.+\\.)?zoom\\.us/(j|wc)/\\d+"));
    return expression;
}

} // namespace

std::optional<MeetingPlatform>
MeetingPlatformMatcher::classify(const std::optional<QUrl>& url, const std::optional<QString>& bundleID,
                                 const std::optional<QString>& windowTitle) const
{
    if (bundleID) {
        if (*bundleID == QLatin1String("us.zoom.xos"))
            return MeetingPlatform::zoomNative;
        if (*bundleID == QLatin1String("com.microsoft.teams2"))
            return MeetingPlatform::teamsNative;
    }
    if (url) {
        if (const auto platform = classifyByURL(*url))
            return platform;
    }
    if (windowTitle)
        return classifyByTitle(*windowTitle);
    return std::nullopt;
}

std::optional<MeetingPlatform> MeetingPlatformMatcher::classifyByURL(const QUrl& url) const
{
    const QString text = url.toString();
    if (googleMeetRegex().match(text).hasMatch())
        return MeetingPlatform::googleMeet;
    if (zoomWebRegex().match(text).hasMatch())
        return MeetingPlatform::zoomWeb;
    if (text.contains(QLatin1String("teams.microsoft.com/_#/")) &&
        (text.contains(QLatin1String("meetup-join")) ||
         text.contains(QLatin1String("/v2/?meetingJoinToken="))))
        return MeetingPlatform::teamsWeb;
    return std::nullopt;
}

std::optional<MeetingPlatform> MeetingPlatformMatcher::classifyByTitle(const QString& title) const
{
    const QRegularExpressionMatch match = meetingWordRegex().match(title.toLower());
    if (!match.hasMatch())
        return std::nullopt;
    const QString word = match.captured(1);
    if (word == QLatin1String("meet"))
        return MeetingPlatform::googleMeet;
    if (word == QLatin1String("teams"))
        return MeetingPlatform::teamsWeb;
    return MeetingPlatform::zoomWeb;
}

std::optional<QUrl> MeetingPlatformMatcher::urlFromText(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

} // namespace plumora
