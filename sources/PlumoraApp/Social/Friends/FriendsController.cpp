#include "PlumoraApp/Social/Friends/FriendsController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"
#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"
#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

namespace plumora {

FriendsController::FriendsController(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

FriendsController::~FriendsController() = default;

void FriendsController::refreshFriendships()
{
    m_parts.roster.refreshFriendships();
}

void FriendsController::refreshFriendRequests()
{
    m_parts.requests.refreshFriendRequests();
}

void FriendsController::resetFriendsRuntimeState()
{
    m_parts.generation.counter.advance();
    m_parts.live.reset();
    m_parts.hydration.reset();
    m_parts.directChat.reset();
    m_parts.requests.reset();
    m_parts.responses.reset();
    m_parts.windDown.reset();
    const bool signedIn = m_parts.access.isAuthenticated();
    const std::optional<QString> userKey =
        signedIn ? resolveV1StateUserKey(m_parts.access.userProfile()) : std::nullopt;
    m_parts.selection.clear();
    m_parts.roster.reset(signedIn ? QList<PlumoraMenuFriend>() : PlumoraMenuSocialSeedData::friends());
    m_parts.transcripts.reset(signedIn ? QHash<QString, FriendTranscripts::Transcript>()
                                       : m_parts.seed.directMessagesByFriendID(),
                              FriendTranscripts::loadFriendMessageReadCursors(m_parts.defaults, userKey));
    m_parts.help.reset(FriendHelpRequests::loadSurfacedHelpRequestMessageIDs(m_parts.defaults, userKey),
                       FriendHelpRequests::loadProcessedHelpAcceptanceMessageIDs(m_parts.defaults, userKey));
    // Issued now, before any later start: a stop that ran late would end the next user's runtime.
    m_stops.removeIf([](const TaskHandle& stop) { return stop.isFinished(); });
    ++m_runtimeStopsIssued;
    m_stops.append(startTask(m_parts.clock, this, QStringLiteral("friendRuntimeStop"),
                             [&service = m_parts.service](TaskContext) -> QCoro::Task<> {
                                 co_await service.stopFriendRuntime();
                             }));
    Q_EMIT friendsRuntimeStateReset();
}

void FriendsController::openCommunityChat(const QString& channel)
{
    if (const auto parsed = fromRawValue<PlumoraCommunityChatChannel>(channel))
        openCommunityChat(*parsed);
}

void FriendsController::openCommunityChat(PlumoraCommunityChatChannel channel)
{
    CommunityChatController& community = m_parts.communityChat;
    if (!community.visibleCommunityChatChannels().contains(channel)) {
        m_parts.status.setStatusMessage(PlumoraCommunityChatChannels::title(channel) +
                                        QStringLiteral(" is not available yet"));
        return;
    }
    // On a page already shown, choosing the channel also says "Live in" or "Browsing" it.
    community.selectCommunityChatChannel(channel);
    if (!community.communityChatPresented())
        community.toggleCommunityChatPresentation();
}

} // namespace plumora
