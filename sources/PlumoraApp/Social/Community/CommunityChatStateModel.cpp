#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

CommunityChatStateModel::CommunityChatStateModel(Parts parts, QObject* parent)
    : QObject(parent), m_access(parts.access), m_settings(parts.settings)
{
    const auto refresh = [this] { refreshDerived(); };
    connect(&parts.access, &AccessModel::userProfileChanged, this, refresh);
    connect(&parts.settings, &AppSettingsModel::featureFlagsChanged, this, [this] {
        Q_EMIT selectedCommunityChatMessagesChanged();
        refreshDerived();
    });
    for (const auto signal : {&CommunityChatStateModel::communityChatSelectedChannelChanged,
                              &CommunityChatStateModel::communityChatSendingChanged,
                              &CommunityChatStateModel::communityChatDraftChanged})
        connect(this, signal, this, refresh);
    connect(this, &CommunityChatStateModel::communityChatSelectedChannelChanged, this,
            &CommunityChatStateModel::selectedCommunityChatMessagesChanged);
    connect(this, &CommunityChatStateModel::communityChatMessagesByChannelChanged, this,
            &CommunityChatStateModel::selectedCommunityChatMessagesChanged);
    m_communityChatCanSend = communityChatCanSend();
}

CommunityChatStateModel::~CommunityChatStateModel() = default;

void CommunityChatStateModel::setCommunityChatSelectedChannel(PlumoraCommunityChatChannel value)
{
    if (published::assignValue(m_communityChatSelectedChannel, value))
        Q_EMIT communityChatSelectedChannelChanged();
}

void CommunityChatStateModel::setCommunityChatMessagesByChannel(
    const std::map<PlumoraCommunityChatChannel, QList<PlumoraCommunityChatMessage>>& value)
{
    if (published::assignValue(m_communityChatMessagesByChannel, value))
        Q_EMIT communityChatMessagesByChannelChanged();
}

void CommunityChatStateModel::setCommunityChatHasUnreadMessages(bool value)
{
    if (published::assignValue(m_communityChatHasUnreadMessages, value))
        Q_EMIT communityChatHasUnreadMessagesChanged();
}

void CommunityChatStateModel::setCommunityChatLoading(bool value)
{
    if (published::assignValue(m_communityChatLoading, value))
        Q_EMIT communityChatLoadingChanged();
}

void CommunityChatStateModel::setCommunityChatSending(bool value)
{
    if (published::assignValue(m_communityChatSending, value))
        Q_EMIT communityChatSendingChanged();
}

void CommunityChatStateModel::setCommunityChatLiveConnected(bool value)
{
    if (published::assignValue(m_communityChatLiveConnected, value))
        Q_EMIT communityChatLiveConnectedChanged();
}

void CommunityChatStateModel::setCommunityChatLastSyncedAt(const std::optional<QDateTime>& value)
{
    if (published::assignValue(m_communityChatLastSyncedAt, value))
        Q_EMIT communityChatLastSyncedAtChanged();
}

void CommunityChatStateModel::setCommunityChatStatusMessage(const std::optional<QString>& value)
{
    if (published::assignValue(m_communityChatStatusMessage, value))
        Q_EMIT communityChatStatusMessageChanged();
}

void CommunityChatStateModel::setCommunityChatDraft(const QString& value)
{
    if (published::assignValue(m_communityChatDraft, value))
        Q_EMIT communityChatDraftChanged();
}

namespace {
PlumoraFeatureAvailability communityChannelAvailability(PlumoraCommunityChatChannel channel,
                                                        const PlumoraFeatureFlags& flags)
{
    return channel == PlumoraCommunityChatChannel::general ? flags.globalChat : flags.supportChat;
}
} // namespace

bool CommunityChatStateModel::isCommunityChatChannelVisible(PlumoraCommunityChatChannel channel,
                                                            const PlumoraFeatureFlags& flags)
{
    return communityChannelAvailability(channel, flags) != PlumoraFeatureAvailability::off;
}

bool CommunityChatStateModel::isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel,
                                                            const PlumoraFeatureFlags& flags)
{
    return communityChannelAvailability(channel, flags) == PlumoraFeatureAvailability::enabled;
}

bool CommunityChatStateModel::isCommunityChatChannelVisible(PlumoraCommunityChatChannel channel) const
{
    return isCommunityChatChannelVisible(channel, m_settings.featureFlags());
}

bool CommunityChatStateModel::isCommunityChatChannelEnabled(PlumoraCommunityChatChannel channel) const
{
    return isCommunityChatChannelEnabled(channel, m_settings.featureFlags());
}

QList<PlumoraCommunityChatMessage> CommunityChatStateModel::selectedCommunityChatMessages() const
{
    if (!isCommunityChatChannelVisible(m_communityChatSelectedChannel))
        return {};
    const auto found = m_communityChatMessagesByChannel.find(m_communityChatSelectedChannel);
    return found == m_communityChatMessagesByChannel.end() ? QList<PlumoraCommunityChatMessage>()
                                                           : found->second;
}

bool CommunityChatStateModel::communityChatCanSend() const
{
    return m_access.isAuthenticated() && isCommunityChatChannelEnabled(m_communityChatSelectedChannel) &&
           !m_communityChatSending && !m_communityChatDraft.trimmed().isEmpty();
}

void CommunityChatStateModel::refreshDerived()
{
    if (published::assignValue(m_communityChatCanSend, communityChatCanSend()))
        Q_EMIT communityChatCanSendChanged();
}

} // namespace plumora
