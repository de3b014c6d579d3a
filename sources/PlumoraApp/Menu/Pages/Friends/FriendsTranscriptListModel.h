#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The open direct chat's messages in transcript order: the text form of each payload, which side
// it sits on (only the user's own on the right; a system line sits with the friend's) and its
// time of day in the system's short time format.
class FriendsTranscriptListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { MessageIDRole = Qt::UserRole + 1, BodyRole, FromCurrentUserRole, TimeTextRole };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the messages; the count signal goes only when the number changed, so an
    // acknowledged copy replacing its optimistic message scrolls nothing.
    void setMessages(const QList<PlumoraMenuDirectChatMessage>& messages);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_messages.size()); }

    // "3:07 PM" in the system's own short form.
    static QString timeText(const QDateTime& sentAt);

Q_SIGNALS:
    void countChanged();

private:
    QList<PlumoraMenuDirectChatMessage> m_messages;
};

} // namespace plumora
