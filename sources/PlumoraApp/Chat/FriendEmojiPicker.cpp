#include "PlumoraApp/Chat/FriendEmojiPicker.h"

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"

#include <QVariantMap>

namespace plumora {

FriendEmojiPicker::FriendEmojiPicker(DesktopChatComposerFriendEmoji& friends, QObject* parent)
    : QObject(parent), m_friends(friends)
{
}

void FriendEmojiPicker::refresh(const Inputs& inputs)
{
    QString header = QStringLiteral("Send via ") + inputs.companionName;
    QString status;
    bool coolingDown = false;
    double progress = 1;
    QString help;
    bool sendEnabled = false;
    QList<QList<PlumoraFriendEmoji>> emojiRows;
    if (inputs.friendRow) {
        const PlumoraMenuFriend& row = *inputs.friendRow;
        coolingDown = m_friends.isFriendEmojiCoolingDown(row.id, inputs.now);
        progress = m_friends.friendEmojiCooldownProgress(row.id, inputs.now);
        help = m_friends.friendEmojiPickerHelp(row, inputs.now).value_or(QString());
        sendEnabled = m_friends.isFriendEmojiSendEnabled(row.id, inputs.now);
        emojiRows = PlumoraFriendEmojiCatalog::visibleRows(inputs.companionID);
        if (row.availability == PlumoraMenuFriendAvailability::pending)
            status = QStringLiteral("Pending");
        else if (row.availability == PlumoraMenuFriendAvailability::offline)
            status = QStringLiteral("Offline");
        else if (coolingDown)
            status = QStringLiteral("Cooldown");
    }
    // The ring belongs to the online friend's cooldown only.
    coolingDown = coolingDown && status == QLatin1String("Cooldown");

    QVariantList rows;
    for (const QList<PlumoraFriendEmoji>& emojiRow : emojiRows) {
        QVariantList row;
        for (const PlumoraFriendEmoji& emoji : emojiRow)
            row.append(QVariantMap{{QStringLiteral("id"), emoji.id},
                                   {QStringLiteral("symbol"), emoji.symbol},
                                   {QStringLiteral("title"), emoji.title},
                                   {QStringLiteral("tooltip"), help.isEmpty() ? emoji.title : help}});
        rows.append(QVariant(row));
    }

    const bool changed = header != m_headerText || status != m_statusText || coolingDown != m_coolingDown ||
                         progress != m_cooldownProgress || help != m_helpText ||
                         sendEnabled != m_sendEnabled || rows != m_rows;
    m_emojiRows = std::move(emojiRows);
    if (!changed)
        return;
    m_headerText = header;
    m_statusText = status;
    m_coolingDown = coolingDown;
    m_cooldownProgress = progress;
    m_helpText = help;
    m_sendEnabled = sendEnabled;
    m_rows = rows;
    Q_EMIT this->changed();
}

void FriendEmojiPicker::sendEmoji(const QString& emojiID)
{
    if (!m_sendEnabled)
        return;
    for (const QList<PlumoraFriendEmoji>& row : m_emojiRows)
        for (const PlumoraFriendEmoji& emoji : row)
            if (emoji.id == emojiID) {
                m_friends.sendFriendEmoji(emoji);
                Q_EMIT emojiSent();
                return;
            }
}

} // namespace plumora
