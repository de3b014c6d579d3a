#include "PlumoraApp/Menu/Pages/Friends/FriendsTranscriptListModel.h"

#include <QLocale>

namespace plumora {

void FriendsTranscriptListModel::setMessages(const QList<PlumoraMenuDirectChatMessage>& messages)
{
    if (messages == m_messages)
        return;
    const qsizetype before = m_messages.size();
    beginResetModel();
    m_messages = messages;
    endResetModel();
    if (before != m_messages.size())
        Q_EMIT countChanged();
}

int FriendsTranscriptListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant FriendsTranscriptListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlumoraMenuDirectChatMessage& message = m_messages.at(index.row());
    switch (Role(role)) {
    case MessageIDRole:
        return message.id.toString(QUuid::WithoutBraces);
    case BodyRole:
        return message.payload.body();
    case FromCurrentUserRole:
        return message.sender == PlumoraMenuDirectChatMessage::Sender::currentUser;
    case TimeTextRole:
        return timeText(message.sentAt);
    }
    return {};
}

QHash<int, QByteArray> FriendsTranscriptListModel::roleNames() const
{
    return {{MessageIDRole, "messageID"},
            {BodyRole, "body"},
            {FromCurrentUserRole, "fromCurrentUser"},
            {TimeTextRole, "timeText"}};
}

QString FriendsTranscriptListModel::timeText(const QDateTime& sentAt)
{
    const QLocale system = QLocale::system();
    return system.toString(sentAt.toLocalTime().time(), system.timeFormat(QLocale::ShortFormat));
}

} // namespace plumora
