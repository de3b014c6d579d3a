#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/PlumoraMenuCommunityChat.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"

#include <QVariantMap>

namespace plumora {

namespace {

// Another user names their picture's address: only the web over https or the backend's own
// picture storage is opened, never a local file or another plain-http address.
PlumoraUserProfile shownProfileOfSomebodyElse(const PlumoraCommunityChatAuthor& author,
                                              const std::optional<QUrl>& publicPictures)
{
    PlumoraUserProfile profile = author.avatarProfile();
    if (profile.avatarURL &&
        !PlumoraProfileAvatar::isLoadableOtherUsersPictureURL(*profile.avatarURL, publicPictures))
        profile.avatarURL.reset();
    return profile;
}

} // namespace

CommunityChatPageModel::CommunityChatPageModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_state(parts.state), m_controller(parts.controller), m_menu(parts.menu),
      m_access(parts.access), m_clock(parts.clock), m_publicPictures(parts.publicPictures)
{
    for (auto signal : {&CommunityChatStateModel::communityChatSelectedChannelChanged,
                        &CommunityChatStateModel::communityChatLoadingChanged,
                        &CommunityChatStateModel::communityChatSendingChanged,
                        &CommunityChatStateModel::communityChatLiveConnectedChanged,
                        &CommunityChatStateModel::communityChatLastSyncedAtChanged,
                        &CommunityChatStateModel::communityChatStatusMessageChanged,
                        &CommunityChatStateModel::selectedCommunityChatMessagesChanged})
        connect(&m_state, signal, this, &CommunityChatPageModel::changed);
    connect(&m_state, &CommunityChatStateModel::selectedCommunityChatMessagesChanged, this,
            &CommunityChatPageModel::transcriptChanged);
    connect(&m_access, &AccessModel::userProfileChanged, this, [this] {
        Q_EMIT changed();
        Q_EMIT transcriptChanged();
    });
}

QString CommunityChatPageModel::pillTitle() const
{
    return PlumoraMenuSurface::communityChatStatePill(m_state.communityChatSending(),
                                                      m_state.communityChatLoading(),
                                                      m_state.communityChatLiveConnected())
        .title;
}

QString CommunityChatPageModel::pillSymbol() const
{
    return PlumoraMenuSurface::communityChatStatePill(m_state.communityChatSending(),
                                                      m_state.communityChatLoading(),
                                                      m_state.communityChatLiveConnected())
        .symbol;
}

QString CommunityChatPageModel::pillTint() const
{
    return PlumoraMenuSurface::communityChatStatePill(m_state.communityChatSending(),
                                                      m_state.communityChatLoading(),
                                                      m_state.communityChatLiveConnected())
        .tint;
}

QVariantList CommunityChatPageModel::channels() const
{
    QVariantList list;
    for (PlumoraCommunityChatChannel channel : m_controller.visibleCommunityChatChannels())
        list.append(
            QVariantMap{{QStringLiteral("channel"), rawValue(channel)},
                        {QStringLiteral("title"), PlumoraCommunityChatChannels::title(channel)},
                        {QStringLiteral("subtitle"), PlumoraCommunityChatChannels::subtitle(channel)},
                        {QStringLiteral("selected"), channel == m_state.communityChatSelectedChannel()}});
    return list;
}

QString CommunityChatPageModel::selectedChannel() const
{
    return rawValue(m_state.communityChatSelectedChannel());
}

QVariantList CommunityChatPageModel::clusters() const
{
    const PlumoraUserProfile& user = m_access.userProfile();
    const QDateTime now = m_clock.now();
    QVariantList list;
    // The clusters show into this list: it stays while they are read.
    const QList<PlumoraCommunityChatMessage> selected = m_state.selectedCommunityChatMessages();
    for (const PlumoraMenuSurface::CommunityChatCluster& cluster :
         PlumoraMenuSurface::communityChatClusters(selected, user.id)) {
        QVariantList messages;
        for (const PlumoraCommunityChatMessage& message : cluster.messages)
            messages.append(QVariantMap{{QStringLiteral("id"), message.id.toString(QUuid::WithoutBraces)},
                                        {QStringLiteral("body"), PlumoraPeerText::shown(message.body)}});
        // The user's own clusters show the current profile, whatever copy the message carries.
        const bool own = cluster.isCurrentUser;
        const PlumoraProfileAvatarFace face = PlumoraProfileAvatar::face(
            own ? user : shownProfileOfSomebodyElse(cluster.author, m_publicPictures));
        list.append(
            QVariantMap{{QStringLiteral("id"), cluster.id().toString(QUuid::WithoutBraces)},
                        {QStringLiteral("isCurrentUser"), cluster.isCurrentUser},
                        {QStringLiteral("authorName"), PlumoraPeerText::shown(cluster.author.displayName)},
                        {QStringLiteral("time"),
                         PlumoraMenuSurface::communityChatTimestampLabel(cluster.timestamp(now), false, now)},
                        {QStringLiteral("face"), QVariant::fromValue(face)},
                        {QStringLiteral("messages"), messages}});
    }
    return list;
}

int CommunityChatPageModel::messageCount() const
{
    return int(m_state.selectedCommunityChatMessages().size());
}

QString CommunityChatPageModel::newestMessageID() const
{
    const QList<PlumoraCommunityChatMessage> messages = m_state.selectedCommunityChatMessages();
    return messages.isEmpty() ? QString() : messages.back().id.toString(QUuid::WithoutBraces);
}

QString CommunityChatPageModel::emptySymbol() const
{
    return PlumoraMenuSurface::communityChatEmptyState(m_state.communityChatSelectedChannel()).symbol;
}

QString CommunityChatPageModel::emptyAccent() const
{
    return PlumoraMenuSurface::communityChatEmptyState(m_state.communityChatSelectedChannel()).accent;
}

QString CommunityChatPageModel::emptyTitle() const
{
    return PlumoraMenuSurface::communityChatEmptyState(m_state.communityChatSelectedChannel()).title;
}

QString CommunityChatPageModel::emptyBody() const
{
    return PlumoraMenuSurface::communityChatEmptyState(m_state.communityChatSelectedChannel()).body;
}

QString CommunityChatPageModel::statusLine() const
{
    return PlumoraMenuSurface::communityChatStatusLine(m_state.communityChatStatusMessage(),
                                                       m_state.communityChatLastSyncedAt(), m_clock.now())
        .value_or(QString());
}

QString CommunityChatPageModel::placeholder() const
{
    return PlumoraMenuSurface::communityChatPlaceholder(m_state.communityChatSelectedChannel());
}

PlumoraProfileAvatarFace CommunityChatPageModel::userFace() const
{
    return PlumoraProfileAvatar::face(m_access.userProfile());
}

void CommunityChatPageModel::goBackToFriends()
{
    m_menu.surfaceState()->setHoveredTab(std::nullopt);
    m_menu.setActiveMenuTab(PlumoraMenuTab::friends);
}

void CommunityChatPageModel::selectChannel(const QString& channel)
{
    m_controller.selectCommunityChatChannel(channel);
}

void CommunityChatPageModel::submit()
{
    m_controller.sendCommunityChatDraft();
}

} // namespace plumora
