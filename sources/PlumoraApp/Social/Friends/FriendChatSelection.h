#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

// Which friend's direct chat is open, its composer text, and whether the user can see it now.
// Main thread.
class FriendChatSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the friends composition")
    // The open chat's friend row ID; empty while none is open.
    Q_PROPERTY(QString selectedFriendChatID READ selectedFriendChatIDText NOTIFY selectedFriendChatIDChanged)
    // The text in the friend chat composer, one for all friends.
    Q_PROPERTY(
        QString friendChatDraft READ friendChatDraft WRITE setFriendChatDraft NOTIFY friendChatDraftChanged)

public:
    explicit FriendChatSelection(QObject* parent = nullptr);

    const std::optional<QString>& selectedFriendChatID() const { return m_selectedFriendChatID; }
    QString selectedFriendChatIDText() const { return m_selectedFriendChatID.value_or(QString()); }
    void setSelectedFriendChatID(const std::optional<QString>& friendID);
    const QString& friendChatDraft() const { return m_friendChatDraft; }
    void setFriendChatDraft(const QString& draft);
    // Bumped (wrapping) each time a chat is opened, so the panel focuses the composer each time.
    quint64 friendsChatFocusToken() const { return m_friendsChatFocusToken; }
    void bumpFocusToken();

    // The friend's chat is open and on screen: in the panel's friends tab, or in the expanded
    // desktop chat aimed at that friend.
    bool isFriendChatActivelyVisible(const QString& friendID) const;

    // Closes the chat: no selection, no draft.
    void clear();

    // Where a chat can be on screen: the panel showing its friends tab, and the expanded
    // desktop chat's friend, if it is aimed at one.
    void setPanelShowsFriendsTab(bool shows);
    void setExpandedDesktopChatFriendID(const std::optional<QString>& friendID);

Q_SIGNALS:
    void selectedFriendChatIDChanged();
    void friendChatDraftChanged();
    // Asks the panel to move keyboard focus to the friend chat composer.
    void focusFriendChatRequested();
    // The facts of isFriendChatActivelyVisible changed.
    void visibilityChanged();

private:
    std::optional<QString> m_selectedFriendChatID;
    bool m_panelShowsFriendsTab = false;
    std::optional<QString> m_expandedDesktopChatFriendID;
    QString m_friendChatDraft;
    quint64 m_friendsChatFocusToken = 0;
};

} // namespace plumora
