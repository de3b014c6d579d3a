#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class CommunityChatStateModel;
class FriendsController;

// The friends card's footer: one tile per shared room whose feature is not off ("visibleDisabled"
// shows its tile like "enabled"); each opens the community chat on its room.
class FriendsFooterModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered with the friends page")
    Q_PROPERTY(bool globalChatShown READ globalChatShown NOTIFY tilesChanged)
    Q_PROPERTY(bool supportShown READ supportShown NOTIFY tilesChanged)
    // The divider and the row show while either tile does.
    Q_PROPERTY(bool footerShown READ footerShown NOTIFY tilesChanged)

public:
    struct Parts
    {
        const CommunityChatStateModel& communityChat;
        FriendsController& friends;
    };

    explicit FriendsFooterModel(Parts parts, QObject* parent = nullptr);

    bool globalChatShown() const;
    bool supportShown() const;
    bool footerShown() const { return globalChatShown() || supportShown(); }

    // By the room's raw value, "general" or "support".
    Q_INVOKABLE void openCommunityChat(const QString& channel);

Q_SIGNALS:
    void tilesChanged();

private:
    const CommunityChatStateModel& m_communityChat;
    FriendsController& m_friends;
};

} // namespace plumora
