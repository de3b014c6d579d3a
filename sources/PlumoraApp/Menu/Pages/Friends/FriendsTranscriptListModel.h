#pragma once

#include "PlumoraCore/Models/Social/PlumoraMenuDirectChatMessage.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The open direct chat's messages, newest first (the view lays them out from the bottom up, so it
// rests at the newest): the text form of each payload as peer text is shown (isolated, and never longer than
// a friend may send), which side it sits on (only the user's own on the right; a system line sits with the
// friend's) and its time of day in the system's short time format.
class FriendsTranscriptListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends page")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { MessageIDRole = Qt::UserRole + 1, BodyRole, FromCurrentUserRole, TimeTextRole };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the messages, given in transcript order (oldest first), by rows: what changed between the
    // unchanged head and tail of the list is changed in place when as many rows come as go (an acknowledged
    // copy replacing its optimistic message), else removed and inserted (a message arriving or a failed one
    // taken back), so a view lays out only the rows that changed. The count signal goes only when the number
    // changed, so a change in place scrolls nothing.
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
    QList<PlumoraMenuDirectChatMessage> m_messages; // newest first
};

} // namespace plumora
