#pragma once

#include "PlumoraApp/Account/PlumoraProfileAvatar.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class Clock;
class CommunityChatController;
class MenuRoutingModel;

// What the community chat page shows, re-read from the chat's state on every change: the state
// pill, the channel buttons, the clustered transcript of the selected channel (or its empty
// card), the status line and the composer's hint; and the page's actions.
class CommunityChatPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered with the community chat page")
    Q_PROPERTY(QString pillTitle READ pillTitle NOTIFY changed)
    Q_PROPERTY(QString pillSymbol READ pillSymbol NOTIFY changed)
    // A brand colour's name ("accentA", "warmTint").
    Q_PROPERTY(QString pillTint READ pillTint NOTIFY changed)
    // One map per visible channel: `channel` (raw value), `title`, `subtitle`, `selected`.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY changed)
    Q_PROPERTY(QString selectedChannel READ selectedChannel NOTIFY changed)
    // One map per cluster: `id`, `isCurrentUser`, `authorName`, `time`, `face`, and `messages`
    // (maps of `id` and `body`), oldest first.
    Q_PROPERTY(QVariantList clusters READ clusters NOTIFY transcriptChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY transcriptChanged)
    // The newest message's id; empty without messages.
    Q_PROPERTY(QString newestMessageID READ newestMessageID NOTIFY transcriptChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyAccent READ emptyAccent NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyBody READ emptyBody NOTIFY changed)
    // Empty when there is nothing to say.
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(plumora::PlumoraProfileAvatarFace userFace READ userFace NOTIFY changed)
    // The draft, whether the composer may send and whether a send is running.
    Q_PROPERTY(plumora::CommunityChatStateModel* chat READ chat CONSTANT)

public:
    struct Parts
    {
        CommunityChatStateModel& state;
        CommunityChatController& controller;
        MenuRoutingModel& menu;
        const AccessModel& access;
        const Clock& clock;
        // The backend's public picture storage, where other people's uploaded pictures live.
        std::optional<QUrl> publicPictures = std::nullopt;
    };

    explicit CommunityChatPageModel(const Parts& parts, QObject* parent = nullptr);

    QString pillTitle() const;
    QString pillSymbol() const;
    QString pillTint() const;
    QVariantList channels() const;
    QString selectedChannel() const;
    QVariantList clusters() const;
    int messageCount() const;
    QString newestMessageID() const;
    QString emptySymbol() const;
    QString emptyAccent() const;
    QString emptyTitle() const;
    QString emptyBody() const;
    QString statusLine() const;
    QString placeholder() const;
    PlumoraProfileAvatarFace userFace() const;
    CommunityChatStateModel* chat() const { return &m_state; }

    // The back button: to the friends tab, which closes the page.
    Q_INVOKABLE void goBackToFriends();
    Q_INVOKABLE void selectChannel(const QString& channel);
    // The send button and Return; the chat's own checks decide what happens.
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void changed();
    void transcriptChanged();

private:
    CommunityChatStateModel& m_state;
    CommunityChatController& m_controller;
    MenuRoutingModel& m_menu;
    const AccessModel& m_access;
    const Clock& m_clock;
    const std::optional<QUrl> m_publicPictures;
};

} // namespace plumora
