#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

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
    std::vector<CommunityChatCluster> clusters;
    for (const PlumoraCommunityChatMessage& message : messages) {
        if (!clusters.empty()) {
            CommunityChatCluster& last = clusters.back();
            // Non-empty by construction, so its timestamp is its newest message's.
            const qint64 gap = std::llabs(last.messages.back().createdAt.secsTo(message.createdAt));
            if (last.author.id == message.author.id && gap < communityChatClusterWindowSeconds) {
                last.messages.push_back(message);
                continue;
            }
        }
        clusters.push_back(CommunityChatCluster{.author = message.author,
                                                .messages = {message},
                                                .isCurrentUser = currentUserID.has_value() &&
                                                                 *currentUserID == message.author.id});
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
