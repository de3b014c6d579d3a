#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"

#include "PlumoraApp/Presentation/ChatTimeText.h"

#include <QStringList>

#include <cstdlib>

namespace plumora::PlumoraMenuSurface {

QUuid CommunityChatCluster::id() const
{
    return messages.empty() ? QUuid::createUuid() : messages.front().id;
}

QDateTime CommunityChatCluster::timestamp(const QDateTime& now) const
{
    return messages.empty() ? now : messages.back().createdAt;
}

namespace {

QStringView withoutBraces(QStringView id)
{
    return id.size() >= 2 && id.front() == u'{' && id.back() == u'}' ? id.sliced(1, id.size() - 2) : id;
}

// The 8-4-4-4-12 hexadecimal form a UUID is read from.
bool isUuidText(QStringView text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (dash ? c != u'-' : !hex)
            return false;
    }
    return true;
}

// Equal but for the letter case of ASCII letters; any other character compares as it is.
bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lower(a[i].unicode()) != lower(b[i].unicode()))
            return false;
    return true;
}

// The chat's ownership rule (ids that are UUIDs compare as UUIDs, others exactly) without
// reading a UUID: a text of the UUID form and one that differs from it only in letter case, with
// or without braces, name the same one. The page asks for every cluster on every change, and
// reading two UUIDs per cluster costs more than the whole grouping.
class OwnAuthorRule
{
public:
    explicit OwnAuthorRule(const std::optional<QString>& currentUserID)
        : m_id(currentUserID), m_bare(currentUserID ? withoutBraces(*currentUserID) : QStringView()),
          m_uuidForm(isUuidText(m_bare))
    {
    }

    bool owns(const PlumoraCommunityChatMessage& message) const
    {
        if (!m_id)
            return false;
        if (message.author.id == *m_id)
            return true;
        return m_uuidForm && equalIgnoringAsciiCase(withoutBraces(message.author.id), m_bare);
    }

private:
    const std::optional<QString>& m_id;
    QStringView m_bare;
    bool m_uuidForm;
};

} // namespace

std::vector<CommunityChatCluster> communityChatClusters(const QList<PlumoraCommunityChatMessage>& messages,
                                                        const std::optional<QString>& currentUserID)
{
    std::vector<CommunityChatCluster> clusters;
    const OwnAuthorRule own(currentUserID);
    qint64 newestMs = 0; // the open cluster's newest message
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const PlumoraCommunityChatMessage& message = messages[i];
        const qint64 createdMs = message.createdAt.toMSecsSinceEpoch();
        // Whole seconds either way, as a date's `secsTo` counts them.
        if (!clusters.empty() && clusters.back().author.id == message.author.id &&
            std::llabs((createdMs - newestMs) / 1000) < communityChatClusterWindowSeconds) {
            CommunityChatCluster& last = clusters.back();
            last.messages = std::span(last.messages.data(), last.messages.size() + 1);
        } else {
            // The backend writes ids in lower case, the profile in upper case.
            clusters.push_back(CommunityChatCluster{.author = message.author,
                                                    .messages = std::span(&message, 1),
                                                    .isCurrentUser = own.owns(message)});
        }
        newestMs = createdMs;
    }
    return clusters;
}

QString communityChatTimestampLabel(const QDateTime& date, bool relativeToNow, const QDateTime& now)
{
    if (relativeToNow && date.msecsTo(now) < communityChatJustNowSeconds * 1000)
        return QStringLiteral("just now");
    if (date.toLocalTime().date() == now.toLocalTime().date())
        return chatTimeText(date);
    return chatDayText(date);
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
