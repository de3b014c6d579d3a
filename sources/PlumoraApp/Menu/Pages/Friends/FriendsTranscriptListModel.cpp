#include "PlumoraApp/Menu/Pages/Friends/FriendsTranscriptListModel.h"

#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"

#include <QLocale>

#include <algorithm>

namespace plumora {

void FriendsTranscriptListModel::setMessages(const QList<PlumoraMenuDirectChatMessage>& transcript)
{
    const QList<PlumoraMenuDirectChatMessage> messages(transcript.rbegin(), transcript.rend());
    const qsizetype before = m_messages.size();
    const qsizetype after = messages.size();
    qsizetype head = 0;
    while (head < before && head < after && m_messages[head] == messages[head])
        ++head;
    if (head == before && head == after)
        return;
    qsizetype tail = 0;
    while (tail < before - head && tail < after - head &&
           m_messages[before - 1 - tail] == messages[after - 1 - tail])
        ++tail;
    const qsizetype going = before - head - tail;
    const qsizetype coming = after - head - tail;
    if (going == coming) {
        std::copy(messages.begin() + head, messages.begin() + head + coming, m_messages.begin() + head);
        Q_EMIT dataChanged(index(int(head)), index(int(head + coming - 1)));
        return;
    }
    if (going > 0) {
        beginRemoveRows({}, int(head), int(head + going - 1));
        m_messages.remove(head, going);
        endRemoveRows();
    }
    if (coming > 0) {
        beginInsertRows({}, int(head), int(head + coming - 1));
        m_messages.insert(head, coming, PlumoraMenuDirectChatMessage{});
        std::copy(messages.begin() + head, messages.begin() + head + coming, m_messages.begin() + head);
        endInsertRows();
    }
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
        return PlumoraPeerText::shown(message.payload.body(), PlumoraV1FriendsContract::messageMaximumLength);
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
