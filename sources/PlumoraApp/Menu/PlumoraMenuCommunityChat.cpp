#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>

namespace plumora::PlumoraMenuSurface {

namespace {
// Day names and AM/PM in US English whatever the user's locale.
const QLocale& fixedEnglish()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QUuid CommunityChatCluster::id() const
{
    return messages.empty() ? QUuid::createUuid() : messages.front().id;
}

QDateTime CommunityChatCluster::timestamp(const QDateTime& now) const
{
    return messages.empty() ? now : messages.back().createdAt;
}

std::vector<CommunityChatCluster> communityChatClusters(const QList<PlumoraCommunityChatMessage>& messages,
                                                        const std::optional<QString>& currentUserID)
{
    // The page groups the whole transcript on every change, so first find where each cluster
    // starts, then copy each cluster's messages into a list made once at its final size.
    std::vector<qsizetype> starts;
    starts.reserve(std::size_t(messages.size()));
    qint64 newestMs = 0; // the open cluster's newest message
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const PlumoraCommunityChatMessage& message = messages[i];
        const qint64 createdMs = message.createdAt.toMSecsSinceEpoch();
        // Whole seconds either way, as a date's `secsTo` counts them.
        const bool joins = !starts.empty() && messages[starts.back()].author.id == message.author.id &&
                           std::llabs((createdMs - newestMs) / 1000) < communityChatClusterWindowSeconds;
        if (!joins)
            starts.push_back(i);
        newestMs = createdMs;
    }

    std::vector<CommunityChatCluster> clusters;
    clusters.reserve(starts.size());
    for (std::size_t c = 0; c < starts.size(); ++c) {
        const qsizetype begin = starts[c];
        const qsizetype end = c + 1 < starts.size() ? starts[c + 1] : messages.size();
        const PlumoraCommunityChatAuthor& author = messages[begin].author;
        std::vector<PlumoraCommunityChatMessage> members(messages.begin() + begin, messages.begin() + end);
        clusters.push_back(CommunityChatCluster{
            .author = author,
            .messages = std::move(members),
            // The backend writes ids in lower case, the profile in upper case.
            .isCurrentUser = CommunityChatMessageOrder::isOwnMessage(messages[begin], currentUserID)});
    }
    return clusters;
}

QString communityChatTimeText(const QDateTime& time)
{
    return fixedEnglish().toString(time.toLocalTime(), QStringLiteral("h:mm AP"));
}

QString communityChatDayText(const QDateTime& time)
{
    return fixedEnglish().toString(time.toLocalTime(), QStringLiteral("ddd h:mm AP"));
}

QString communityChatTimestampLabel(const QDateTime& date, bool relativeToNow, const QDateTime& now)
{
    if (relativeToNow && date.msecsTo(now) < communityChatJustNowSeconds * 1000)
        return QStringLiteral("just now");
    if (date.toLocalTime().date() == now.toLocalTime().date())
        return communityChatTimeText(date);
    return communityChatDayText(date);
}

std::optional<QString> communityChatStatusLine(const std::optional<QString>& statusMessage,
                                               const std::optional<QDateTime>& lastSyncedAt,
                                               const QDateTime& now)
{
    QStringList parts;
    if (statusMessage && !statusMessage->isEmpty())
        parts.append(*statusMessage);
    if (lastSyncedAt)
        parts.append(QStringLiteral("Synced ") + communityChatTimestampLabel(*lastSyncedAt, true, now));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u2022 "));
}

CommunityChatStatePill communityChatStatePill(bool sending, bool loading, bool liveConnected)
{
    if (sending)
        return {QStringLiteral("Sending"), QStringLiteral("paperplane.circle.fill"),
                QStringLiteral("accentC")};
    if (loading)
        return {QStringLiteral("Syncing"), QStringLiteral("arrow.trianglehead.clockwise.circle.fill"),
                QStringLiteral("accentB")};
    if (liveConnected)
        return {QStringLiteral("Live"), QStringLiteral("dot.radiowaves.left.and.right"),
                QStringLiteral("accentA")};
    return {QStringLiteral("History"), QStringLiteral("clock.arrow.circlepath"), QStringLiteral("warmTint")};
}

CommunityChatEmptyState communityChatEmptyState(PlumoraCommunityChatChannel channel)
{
    if (channel == PlumoraCommunityChatChannel::general)
        return {
            QStringLiteral("sparkles"), QStringLiteral("accentB"),
            QStringLiteral("Global Chat is quiet right now."),
            QStringLiteral("Messages here are text-only, moderated in real time, and expire after 24 hours. "
                           "Add someone as a friend before moving to private chat.")};
    return {
        QStringLiteral("lifepreserver"), QStringLiteral("accentA"),
        QStringLiteral("Support is ready for real questions."),
        QStringLiteral("Ask about features, care, XP, quests, account setup, billing, or troubleshooting. If "
                       "the bot cannot resolve it, it will flag the team by email or send you into the bug "
                       "report flow.")};
}

QString communityChatPlaceholder(PlumoraCommunityChatChannel channel)
{
    return QStringLiteral("Message ") + PlumoraCommunityChatChannels::title(channel) +
           QStringLiteral("\u2026");
}

} // namespace plumora::PlumoraMenuSurface
