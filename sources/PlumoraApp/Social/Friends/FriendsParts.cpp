#include "PlumoraApp/Social/Friends/FriendsParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Friends/CompanionFigureForFriends.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendChoreographyWindDown.h"
#include "PlumoraApp/Social/Friends/FriendDevHooks.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendHelpRequestLayerRow.h"
#include "PlumoraApp/Social/Friends/FriendHelpRequests.h"
#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"
#include "PlumoraApp/Social/Friends/FriendRequestResponses.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraApp/UserState/FriendStateLoaders.h"
#include "PlumoraAppSupport/Clock.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include <QTimeZone>

namespace plumora {

FriendsParts::FriendsParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    // Chosen once: the scenario's fixtures for the whole run, or the hosted backend.
    automationService = PlumoraAutomationFriendsService::forScenario(env.processEnvironment, env.clock);
    service =
        automationService ? static_cast<PlumoraFriendsServicing*>(automationService.get()) : &needs.service;
    generation = std::make_unique<FriendsUserGeneration>();
    seed = std::make_unique<PlumoraMenuSocialSeedData>(PlumoraMenuSocialSeedData::Parts{.clock = env.clock});
    selection = std::make_unique<FriendChatSelection>();
    const auto followPanel = [selection = selection.get(), &menu = needs.menu] {
        selection->setPanelShowsFriendsTab(menu.menuPresented() &&
                                           menu.activeMenuRoute() ==
                                               PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends));
    };
    QObject::connect(&needs.menu, &MenuRoutingModel::menuPresentedChanged, selection.get(), followPanel);
    QObject::connect(&needs.menu, &MenuRoutingModel::activeMenuRouteChanged, selection.get(), followPanel);
    const auto followDesktopChat = [selection = selection.get(), &chat = needs.desktopChat] {
        const DesktopChatTarget& target = chat.desktopChatTarget();
        selection->setExpandedDesktopChatFriendID(chat.desktopChatExpanded() ? target.friendID()
                                                                             : std::nullopt);
    };
    QObject::connect(&needs.desktopChat, &DesktopChatModel::desktopChatExpandedChanged, selection.get(),
                     followDesktopChat);
    QObject::connect(&needs.desktopChat, &DesktopChatModel::desktopChatTargetChanged, selection.get(),
                     followDesktopChat);
    followPanel();
    followDesktopChat();
    transcripts = std::make_unique<FriendTranscripts>(
        FriendTranscripts::Parts{.access = needs.access, .defaults = env.defaults, .selection = *selection});
    roster = std::make_unique<FriendRoster>(FriendRoster::Parts{.clock = env.clock,
                                                                .access = needs.access,
                                                                .service = *service,
                                                                .transcripts = *transcripts,
                                                                .selection = *selection,
                                                                .generation = *generation,
                                                                .diagnostics = env.diagnostics});
    live = std::make_unique<FriendLiveUpdates>(FriendLiveUpdates::Parts{.clock = env.clock,
                                                                        .access = needs.access,
                                                                        .service = *service,
                                                                        .roster = *roster,
                                                                        .transcripts = *transcripts,
                                                                        .generation = *generation,
                                                                        .diagnostics = env.diagnostics});
    help =
        std::make_unique<FriendHelpRequests>(FriendHelpRequests::Parts{.clock = env.clock,
                                                                       .access = needs.access,
                                                                       .defaults = env.defaults,
                                                                       .service = *service,
                                                                       .roster = *roster,
                                                                       .transcripts = *transcripts,
                                                                       .status = needs.status,
                                                                       .companionScene = needs.companionScene,
                                                                       .collection = needs.collection,
                                                                       .rewardGrants = needs.rewardGrants,
                                                                       .generation = *generation,
                                                                       .diagnostics = env.diagnostics});
    hydration =
        std::make_unique<FriendThreadHydration>(FriendThreadHydration::Parts{.clock = env.clock,
                                                                             .access = needs.access,
                                                                             .service = *service,
                                                                             .roster = *roster,
                                                                             .transcripts = *transcripts,
                                                                             .selection = *selection,
                                                                             .help = *help,
                                                                             .generation = *generation});
    directChat = std::make_unique<FriendDirectChat>(FriendDirectChat::Parts{.clock = env.clock,
                                                                            .random = env.random,
                                                                            .service = *service,
                                                                            .roster = *roster,
                                                                            .transcripts = *transcripts,
                                                                            .selection = *selection,
                                                                            .hydration = *hydration,
                                                                            .status = needs.status,
                                                                            .missions = needs.progression,
                                                                            .generation = *generation,
                                                                            .diagnostics = env.diagnostics,
                                                                            .analytics = env.analytics});
    requests = std::make_unique<FriendRequests>(FriendRequests::Parts{.clock = env.clock,
                                                                      .access = needs.access,
                                                                      .account = needs.account,
                                                                      .defaults = env.defaults,
                                                                      .service = *service,
                                                                      .roster = *roster,
                                                                      .status = needs.status,
                                                                      .missions = needs.progression,
                                                                      .generation = *generation,
                                                                      .diagnostics = env.diagnostics,
                                                                      .analytics = env.analytics});
    requests->setAcknowledgedFriendRequestTimestamps(loadAcknowledgedFriendRequestTimestamps(env.defaults));
    responses = std::make_unique<FriendRequestResponses>(
        FriendRequestResponses::Parts{.clock = env.clock,
                                      .access = needs.access,
                                      .account = needs.account,
                                      .service = *service,
                                      .roster = *roster,
                                      .transcripts = *transcripts,
                                      .selection = *selection,
                                      .requests = *requests,
                                      .status = needs.status,
                                      .missions = needs.progression,
                                      .generation = *generation,
                                      .diagnostics = env.diagnostics});
    figure = std::make_unique<CompanionFigureForFriends>(CompanionFigureForFriends::Parts{
        .scene = needs.companionScene, .activities = needs.activities, .performer = needs.activityPerformer});
    windDown = std::make_unique<FriendChoreographyWindDown>(
        FriendChoreographyWindDown::Parts{.clock = env.clock, .figure = *figure});
    dev = std::make_unique<FriendDevHooks>(
        FriendDevHooks::Parts{.clock = env.clock, .roster = *roster, .missions = needs.progression});
    MenuSurfaceLifecycle& surface = *needs.menu.lifecycle();
    menuFriendsJoined =
        std::make_unique<MenuSurfaceFriendsRelay::Joined>(needs.menu.relays().friends, *requests);
    QObject::connect(requests.get(), &FriendRequests::friendsAddPanelPresentedChanged, &surface,
                     &MenuSurfaceLifecycle::handleFriendsAddPanelChange);
    friends =
        std::make_unique<FriendsController>(FriendsController::Parts{.clock = env.clock,
                                                                     .access = needs.access,
                                                                     .defaults = env.defaults,
                                                                     .service = *service,
                                                                     .seed = *seed,
                                                                     .generation = *generation,
                                                                     .roster = *roster,
                                                                     .live = *live,
                                                                     .transcripts = *transcripts,
                                                                     .selection = *selection,
                                                                     .hydration = *hydration,
                                                                     .directChat = *directChat,
                                                                     .help = *help,
                                                                     .requests = *requests,
                                                                     .responses = *responses,
                                                                     .windDown = *windDown,
                                                                     .dev = *dev,
                                                                     .communityChat = needs.communityChat,
                                                                     .status = needs.status});

    // A roster snapshot keeps the live runtime on its friendships, then restarts the open chat's
    // polling and sweeps the other threads.
    QObject::connect(roster.get(), &FriendRoster::friendshipsSnapshotApplied, live.get(),
                     [live = live.get()](const std::vector<PlumoraHostedFriendship>& friendships) {
                         live->ensureHostedFriendRuntime(friendships);
                     });
    QObject::connect(roster.get(), &FriendRoster::rosterIDsReconciled, hydration.get(),
                     [hydration = hydration.get()](const QSet<QString>& ids) { hydration->keepOnly(ids); });
    QObject::connect(roster.get(), &FriendRoster::friendshipsSnapshotApplied, hydration.get(),
                     [hydration = hydration.get()](const std::vector<PlumoraHostedFriendship>& friendships) {
                         hydration->hydrateSelectedHostedFriendChatIfNeeded();
                         hydration->hydrateClosedHostedFriendThreadsIfNeeded(friendships);
                     });
    // The chat seen again marks its friend's messages read.
    QObject::connect(selection.get(), &FriendChatSelection::visibilityChanged, transcripts.get(), [this] {
        if (const auto& selected = selection->selectedFriendChatID())
            transcripts->reconcileFriendTranscriptState(*selected);
    });
    // Every change of identity starts the friends state over, for the new user, whose roster
    // then loads; an edit of the same user's profile changes nothing here.
    const auto startOver = [this, &access = needs.access] {
        friends->resetFriendsRuntimeState();
        roster->reconcileFriendsTransientStateAfterRosterUpdate();
        if (access.isAuthenticated()) {
            roster->refreshFriendships();
            requests->refreshFriendRequests();
        }
    };
    QObject::connect(&needs.access, &AccessModel::userProfileChanged, friends.get(),
                     [this, &access = needs.access, startOver] {
                         const std::optional<QString> key = resolveV1StateUserKey(access.userProfile());
                         if (key == m_userKey)
                             return;
                         m_userKey = key;
                         startOver();
                     });
    // A blocked account, or one held for its access repair, keeps its identity but shows no
    // friends, and loads none until it is let in again.
    QObject::connect(&needs.account, &AccountModel::friendsStateResetRequested, friends.get(), [this] {
        friends->resetFriendsRuntimeState();
        roster->reconcileFriendsTransientStateAfterRosterUpdate();
    });
    // The friend goals read the roster; a hosted snapshot settles the mission ledger again. Not
    // before the sign-in's sync has reconciled the account: settling the records this machine
    // holds (none, after its data was cleared) would make them newer than the backend's, and the
    // sync would then overwrite the backend's progress with them. The sync's end settles instead.
    const auto reportRoster = [roster = roster.get(), &progression = needs.progression] {
        progression.setFriendRosterFacts(roster->acceptedFriendCount(), roster->hasLoadedRoster());
    };
    QObject::connect(roster.get(), &FriendRoster::menuFriendsChanged, roster.get(), reportRoster);
    QObject::connect(roster.get(), &FriendRoster::hasLoadedRosterChanged, roster.get(), reportRoster);
    const auto settleFriendGoals = [&progression = needs.progression, &clock = env.clock] {
        progression.reconcileMissionLedgerStateIfNeeded(clock.now(), QTimeZone::systemTimeZone());
    };
    QObject::connect(roster.get(), &FriendRoster::friendshipsSnapshotApplied, roster.get(),
                     [&access = needs.access, &sync = needs.progressionSync, settleFriendGoals] {
                         const std::optional<QString> key = resolveV1StateUserKey(access.userProfile());
                         if (key && sync.hasReconciled(*key))
                             settleFriendGoals();
                     });
    QObject::connect(
        &needs.progressionSync, &ProgressionSync::reconciled, roster.get(),
        [roster = roster.get(), &access = needs.access, settleFriendGoals](const QString& userKey) {
            if (roster->hasLoadedRoster() && resolveV1StateUserKey(access.userProfile()) == userKey)
                settleFriendGoals();
        });
    reportRoster();
    FriendHelpRequestLayerRow::add(needs.overlayLayers, *help);
    // The panel opening is when a person looks at their friends: a tray app is seldom "active".
    QObject::connect(&needs.menu, &MenuRoutingModel::menuPresentedChanged, roster.get(),
                     [this, &menu = needs.menu] {
                         if (!menu.menuPresented())
                             return;
                         roster->refreshFriendships();
                         requests->refreshFriendRequests();
                     });
    m_userKey = resolveV1StateUserKey(needs.access.userProfile());
    startOver();
}

FriendsParts::~FriendsParts() = default;

} // namespace plumora
