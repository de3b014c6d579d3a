#pragma once

#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraMenuFriend.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class DesktopChatComposerFriendEmoji;

// The small panel over the composer that sends a companion emoji to the friend of the open
// friend chat: which emoji, whether they can go now and why not, and the cooldown. Refreshed
// by its owner at every tick of the one-second timeline while it shows. Main thread.
class FriendEmojiPicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the desktop chat composer")

    // "Send via " and the companion's name.
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // "Pending", "Offline", "Cooldown" or empty.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // The cooldown ring shows (with "Cooldown").
    Q_PROPERTY(bool coolingDown READ coolingDown NOTIFY changed)
    // The ring's filled part, 1 − remaining / 120 s; may be negative.
    Q_PROPERTY(double cooldownProgress READ cooldownProgress NOTIFY changed)
    // Why nothing can be sent now; empty when something can.
    Q_PROPERTY(QString helpText READ helpText NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    // Rows of emoji, each a list of {"id", "symbol", "title", "tooltip"}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)

public:
    explicit FriendEmojiPicker(DesktopChatComposerFriendEmoji& friends, QObject* parent = nullptr);

    struct Inputs
    {
        std::optional<PlumoraMenuFriend> friendRow;
        QString companionName;
        std::optional<QString> companionID;
        QDateTime now;
    };
    // Reads the friends controller again for this friend and moment; publishes only changes.
    void refresh(const Inputs& inputs);

    QString headerText() const { return m_headerText; }
    QString statusText() const { return m_statusText; }
    bool coolingDown() const { return m_coolingDown; }
    double cooldownProgress() const { return m_cooldownProgress; }
    QString helpText() const { return m_helpText; }
    bool sendEnabled() const { return m_sendEnabled; }
    QVariantList rows() const { return m_rows; }

    // A click on an emoji: hands it to the friends controller while sending is enabled.
    Q_INVOKABLE void sendEmoji(const QString& emojiID);

Q_SIGNALS:
    // An emoji went to the friends controller: the picker it closed must be read again.
    void emojiSent();
    void changed();

private:
    DesktopChatComposerFriendEmoji& m_friends;
    QList<QList<PlumoraFriendEmoji>> m_emojiRows;
    QString m_headerText;
    QString m_statusText;
    bool m_coolingDown = false;
    double m_cooldownProgress = 1;
    QString m_helpText;
    bool m_sendEnabled = false;
    QVariantList m_rows;
};

} // namespace plumora
