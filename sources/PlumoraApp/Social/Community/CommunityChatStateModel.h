#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChat.h"
#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <QDateTime>
#include <QList>
#include <map>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppSettingsModel;

// The community chat as the panel shows it: the selected channel, the loaded messages of each
// channel, the live stream's and the sender's state, the draft, and whether the composer may send.
class CommunityChatStateModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // A channel holds messages the user has not seen.
    Q_PROPERTY(bool communityChatHasUnreadMessages READ communityChatHasUnreadMessages NOTIFY
                   communityChatHasUnreadMessagesChanged)
    // Messages are being loaded.
    Q_PROPERTY(bool communityChatLoading READ communityChatLoading NOTIFY communityChatLoadingChanged)
    // A message is being sent.
    Q_PROPERTY(bool communityChatSending READ communityChatSending NOTIFY communityChatSendingChanged)
    // The live message stream is connected.
    Q_PROPERTY(bool communityChatLiveConnected READ communityChatLiveConnected NOTIFY
                   communityChatLiveConnectedChanged)
    // Status or error line of the page; empty when none.
    Q_PROPERTY(QString communityChatStatusMessage READ communityChatStatusMessageText NOTIFY
                   communityChatStatusMessageChanged)
    // The composer may send now: signed in, the channel enabled, no send running, a draft that is
    // more than white space.
    Q_PROPERTY(bool communityChatCanSend READ communityChatCanSend NOTIFY communityChatCanSendChanged)
    // Text being typed.
    Q_PROPERTY(QString communityChatDraft READ communityChatDraft WRITE setCommunityChatDraft NOTIFY
                   communityChatDraftChanged)

public:
    // Reads who is signed in from `access` and the channels' availability from `settings`; both
    // outlive the part.
    struct Parts
    {
        const AccessModel& access;
        const AppSettingsModel& settings;
    };

    explicit CommunityChatStateModel(Parts parts, QObject* parent = nullptr);

    // The channel's feature is not "off" (general: `globalChat`, support: `supportChat`).
    static bool isCommunityChatChannelVisible(PlumoraCommunityChatChannel channel,
                                              const PlumoraFeatureFlags& flags);
    // The channel's feature is "enabled"; "visibleDisabled" shows it read-only.
    static bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel,
                                              const PlumoraFeatureFlags& flags);
    bool isCommunityChatChannelVisible(PlumoraCommunityChatChannel channel) const;
    bool isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const;

    // The selected channel's messages, or none while that channel is hidden.
    QList<PlumoraCommunityChatMessage> selectedCommunityChatMessages() const;
    bool communityChatCanSend() const;

    ~CommunityChatStateModel() override;

    // Channel shown on the page.
    PlumoraCommunityChatChannel communityChatSelectedChannel() const
    {
        return m_communityChatSelectedChannel;
    }
    void setCommunityChatSelectedChannel(PlumoraCommunityChatChannel value);
    // Loaded messages of each channel, oldest first.
    const std::map<PlumoraCommunityChatChannel, QList<PlumoraCommunityChatMessage>>&
    communityChatMessagesByChannel() const
    {
        return m_communityChatMessagesByChannel;
    }
    void setCommunityChatMessagesByChannel(
        const std::map<PlumoraCommunityChatChannel, QList<PlumoraCommunityChatMessage>>& value);
    bool communityChatHasUnreadMessages() const { return m_communityChatHasUnreadMessages; }
    void setCommunityChatHasUnreadMessages(bool value);
    bool communityChatLoading() const { return m_communityChatLoading; }
    void setCommunityChatLoading(bool value);
    bool communityChatSending() const { return m_communityChatSending; }
    void setCommunityChatSending(bool value);
    bool communityChatLiveConnected() const { return m_communityChatLiveConnected; }
    void setCommunityChatLiveConnected(bool value);
    // Time of the last synchronisation.
    const std::optional<QDateTime>& communityChatLastSyncedAt() const { return m_communityChatLastSyncedAt; }
    void setCommunityChatLastSyncedAt(const std::optional<QDateTime>& value);
    const std::optional<QString>& communityChatStatusMessage() const { return m_communityChatStatusMessage; }
    void setCommunityChatStatusMessage(const std::optional<QString>& value);
    const QString& communityChatDraft() const { return m_communityChatDraft; }
    void setCommunityChatDraft(const QString& value);

Q_SIGNALS:
    // The selected channel, its messages or its visibility changed.
    void selectedCommunityChatMessagesChanged();
    void communityChatCanSendChanged();
    void communityChatSelectedChannelChanged();
    void communityChatMessagesByChannelChanged();
    void communityChatHasUnreadMessagesChanged();
    void communityChatLoadingChanged();
    void communityChatSendingChanged();
    void communityChatLiveConnectedChanged();
    void communityChatLastSyncedAtChanged();
    void communityChatStatusMessageChanged();
    void communityChatDraftChanged();

private:
    void refreshDerived();

    const AccessModel& m_access;
    const AppSettingsModel& m_settings;
    bool m_communityChatCanSend = false;
    QString communityChatStatusMessageText() const
    {
        return m_communityChatStatusMessage.value_or(QString());
    }
    PlumoraCommunityChatChannel m_communityChatSelectedChannel = PlumoraCommunityChatChannel::general;
    std::map<PlumoraCommunityChatChannel, QList<PlumoraCommunityChatMessage>>
        m_communityChatMessagesByChannel{{PlumoraCommunityChatChannel::general, {}},
                                         {PlumoraCommunityChatChannel::support, {}}};
    bool m_communityChatHasUnreadMessages = false;
    bool m_communityChatLoading = false;
    bool m_communityChatSending = false;
    bool m_communityChatLiveConnected = false;
    std::optional<QDateTime> m_communityChatLastSyncedAt;
    std::optional<QString> m_communityChatStatusMessage;
    QString m_communityChatDraft;
};

} // namespace plumora
