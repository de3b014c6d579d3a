#include "PlumoraApp/Menu/Pages/Friends/FriendsAddPanelModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraCore/Models/Social/PlumoraPeerText.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"

namespace plumora {

FriendsAddPanelModel::FriendsAddPanelModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    FriendRequests* requests = &m_parts.requests;
    for (auto signal :
         {&FriendRequests::friendsAddPanelPresentedChanged, &FriendRequests::friendUserIDDraftChanged,
          &FriendRequests::pendingFriendRemovalIDChanged, &FriendRequests::friendRequestInFlightChanged,
          &FriendRequests::friendRequestLastErrorChanged})
        connect(requests, signal, this, &FriendsAddPanelModel::changed);
    connect(&m_parts.roster, &FriendRoster::menuFriendsChanged, this, &FriendsAddPanelModel::changed);
    connect(&m_parts.access, &AccessModel::userProfileChanged, this, &FriendsAddPanelModel::changed);
}

bool FriendsAddPanelModel::presented() const
{
    return m_parts.requests.friendsAddPanelPresented();
}

QString FriendsAddPanelModel::draft() const
{
    return m_parts.requests.friendUserIDDraft();
}

void FriendsAddPanelModel::setDraft(const QString& draft)
{
    if (draft == m_parts.requests.friendUserIDDraft())
        return;
    m_parts.requests.setFriendUserIDDraft(draft);
    m_parts.requests.setFriendRequestLastError(std::nullopt);
}

bool FriendsAddPanelModel::requestInFlight() const
{
    return m_parts.requests.friendRequestInFlight();
}

FriendsAddPanelLook FriendsAddPanelModel::look() const
{
    return friendsAddPanelLook(m_parts.requests.matchingMenuFriend(m_parts.requests.friendUserIDDraft()),
                               m_parts.requests.friendRequestInFlight(),
                               m_parts.requests.friendRequestLastError());
}

QString FriendsAddPanelModel::mode() const
{
    switch (look().mode) {
    case FriendsAddPanelMode::existingFriend:
        return QStringLiteral("existingFriend");
    case FriendsAddPanelMode::pendingMatch:
        return QStringLiteral("pendingMatch");
    case FriendsAddPanelMode::noMatch:
        break;
    }
    return QStringLiteral("noMatch");
}

std::optional<PlumoraMenuFriend> FriendsAddPanelModel::removalCandidate() const
{
    const std::optional<QString>& id = m_parts.requests.pendingFriendRemovalID();
    if (!id)
        return std::nullopt;
    return m_parts.roster.row(*id);
}

QString FriendsAddPanelModel::removalQuestion() const
{
    const std::optional<PlumoraMenuFriend> candidate = removalCandidate();
    return candidate ? QStringLiteral("Remove ") + PlumoraPeerText::shown(candidate->displayName) +
                           QStringLiteral(" from your friends?")
                     : QString();
}

QString FriendsAddPanelModel::ownID() const
{
    const PlumoraUserProfile& profile = m_parts.access.userProfile();
    if (!profile.plumoraUsername || !profile.plumoraDiscriminator)
        return {};
    return PlumoraV1FriendsContract::idPolicy().canonicalUserID(*profile.plumoraUsername,
                                                                *profile.plumoraDiscriminator);
}

void FriendsAddPanelModel::toggle()
{
    m_parts.requests.toggleFriendsAddPanel();
}

void FriendsAddPanelModel::submit()
{
    m_parts.requests.queueFriendDraftAction();
}

void FriendsAddPanelModel::confirmRemoval()
{
    m_parts.responses.confirmPendingFriendRemoval();
}

void FriendsAddPanelModel::cancelRemoval()
{
    m_parts.requests.cancelPendingFriendRemoval();
}

void FriendsAddPanelModel::copyOwnID()
{
    const QString id = ownID();
    if (id.isEmpty())
        return;
    m_parts.pasteboard.setText(id);
    m_parts.status.setStatusMessage(QStringLiteral("Copied your Fablewisp ID"));
}

} // namespace plumora
