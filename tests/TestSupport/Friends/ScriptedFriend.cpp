#include "TestSupport/Friends/ScriptedFriend.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/FriendsLiveWire.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TaskWait.h"

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>

namespace plumora::testing {

namespace {

// The backend calls of one step: a sign-up, a lookup and a send, each bounded by the service.
constexpr std::chrono::milliseconds scriptedStepTimeout{30000};

// The claim as a call with a value, as run() waits for one.
QCoro::Task<bool> publishedClaim(SupabaseFriendsService& service, TaskContext context, QUuid friendship,
                                 QUuid message, QUuid claimantSession, qint64 priority)
{
    co_await service.publishFriendEmojiDeliveryClaim(context, friendship, message, claimantSession, priority);
    co_return true;
}

QCoro::Task<bool> syncedCommunityProfile(SupabaseCommunityChatService& service, TaskContext context,
                                         PlumoraUserProfile profile)
{
    QCoro::Task<> sync = service.syncPublicProfile(context, std::move(profile));
    co_await std::move(sync);
    co_return true;
}

QCoro::Task<bool> postedCommunityMessage(SupabaseCommunityChatService& service, TaskContext context,
                                         QString body, PlumoraCommunityChatChannel channel)
{
    auto send = service.sendMessage(context, std::move(body), channel, QUuid::createUuid());
    co_await std::move(send);
    co_return true;
}

} // namespace

ScriptedFriend::ScriptedFriend(BackendConfiguration backend, Clock& clock, Account account)
    : m_account(std::move(account)), m_clock(clock),
      m_factory(std::make_unique<PlumoraSupabaseClientFactory>(std::move(backend), m_network, clock)),
      m_client(
          m_factory->makeClient(BackendAdapter::friends, backendRequestTimeout(BackendAdapter::friends))),
      m_realtime(std::make_shared<RealtimeClient>(*m_client, clock)),
      m_service(std::make_unique<SupabaseFriendsService>(SupabaseFriendsService::Parts{
          .client = m_client, .realtime = m_realtime, .clock = clock, .diagnostics = nullptr}))
{
}

ScriptedFriend::~ScriptedFriend()
{
    stopRuntime();
}

template <typename T>
T ScriptedFriend::run(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body)
{
    struct Outcome
    {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    SupabaseFriendsService* service = m_service.get();
    startTask(m_clock, nullptr, QStringLiteral("scripted friend"),
              [outcome, service, body = std::move(body)](TaskContext context) -> QCoro::Task<> {
                  try {
                      outcome->value.emplace(co_await body(*service, context));
                  } catch (...) {
                      outcome->error = std::current_exception();
                  }
                  outcome->done = true;
              });
    if (!waitUntil([outcome] { return outcome->done; }, scriptedStepTimeout))
        throw std::runtime_error("the scripted friend's call did not finish");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    return std::move(*outcome->value);
}

QUuid ScriptedFriend::signUpOrIn()
{
    try {
        waitForTaskResult(m_client->signInWithPassword(m_account.email, m_account.password));
    } catch (const BackendError&) {
        Json metadata = Json::object();
        metadata["display_name"] = m_account.displayName.toStdString();
        const BackendSignUpResult result =
            waitForTaskResult(m_client->signUp(m_account.email, m_account.password, metadata));
        if (!result.signedIn)
            waitForTaskResult(m_client->signInWithPassword(m_account.email, m_account.password));
    }
    m_userId = QUuid(m_client->session().tokens()->userId());
    return m_userId;
}

QString ScriptedFriend::friendID()
{
    const Json identity = waitForTaskResult(m_client->rpc(QStringLiteral("ensure_plumora_identity"), Json()));
    const Json& row = identity.at(0);
    return QString::fromStdString(row.at("plumora_username").get<std::string>()) + u'#' +
           QStringLiteral("%1").arg(row.at("plumora_discriminator").get<int>(), 4, 10, QChar(u'0'));
}

void ScriptedFriend::postToCommunityChat(const QString& body, PlumoraCommunityChatChannel channel)
{
    if (!m_community)
        m_community = std::make_unique<SupabaseCommunityChatService>(SupabaseCommunityChatService::Parts{
            .client = m_client, .realtime = m_realtime, .clock = m_clock, .diagnostics = nullptr});
    SupabaseCommunityChatService* community = m_community.get();
    PlumoraUserProfile profile;
    profile.id = m_userId.toString(QUuid::WithoutBraces);
    profile.email = m_account.email;
    profile.displayName = m_account.displayName;
    profile.isAuthenticated = true;
    run<bool>([community, profile](SupabaseFriendsService&, TaskContext context) {
        return syncedCommunityProfile(*community, context, profile);
    });
    run<bool>([community, body, channel](SupabaseFriendsService&, TaskContext context) {
        return postedCommunityMessage(*community, context, body, channel);
    });
}

QUuid ScriptedFriend::befriend(ScriptedFriend& other)
{
    const PlumoraFriendsSendResult sent = sendRequestTo(other);
    if (sent.friendshipID)
        return *sent.friendshipID;
    return other.acceptRequestFrom(m_userId);
}

PlumoraFriendsSendResult ScriptedFriend::sendRequestTo(ScriptedFriend& other)
{
    friendID();
    const QString otherID = other.friendID();
    const std::optional<PlumoraFriendsLookupResult> found = run<std::optional<PlumoraFriendsLookupResult>>(
        [otherID](SupabaseFriendsService& service, TaskContext context) {
            return service.lookupUserByPlumoraID(context, otherID);
        });
    if (!found)
        throw std::runtime_error("the other person's friend ID names nobody");
    const QUuid recipient = found->userID;
    return run<PlumoraFriendsSendResult>([recipient](SupabaseFriendsService& service, TaskContext context) {
        return service.sendFriendRequest(context, recipient);
    });
}

QUuid ScriptedFriend::acceptRequestFrom(const QUuid& sender)
{
    const std::vector<PlumoraPendingFriendRequest> inbound = run<std::vector<PlumoraPendingFriendRequest>>(
        [](SupabaseFriendsService& service, TaskContext context) {
            return service.listFriendRequests(context, PlumoraFriendRequestListDirection::inbound);
        });
    for (const PlumoraPendingFriendRequest& request : inbound) {
        if (request.senderID != sender)
            continue;
        const QUuid requestID = request.requestID;
        return run<QUuid>([requestID](SupabaseFriendsService& service, TaskContext context) {
            return service.acceptFriendRequest(context, requestID);
        });
    }
    throw std::runtime_error("no pending request from that sender");
}

QUuid ScriptedFriend::sendMessage(const QUuid& friendship, const QString& body)
{
    return run<QUuid>([friendship, body](SupabaseFriendsService& service, TaskContext context) {
        return service.sendFriendMessage(context, friendship, body);
    });
}

PlumoraFriendEmojiDeliveryResult ScriptedFriend::sendEmoji(const QUuid& friendship,
                                                           const PlumoraFriendEmoji& emoji,
                                                           qint64 cooldownSeconds, const QString& companionID)
{
    const QString name = m_account.displayName;
    return run<PlumoraFriendEmojiDeliveryResult>([friendship, emoji, name, cooldownSeconds, companionID](
                                                     SupabaseFriendsService& service, TaskContext context) {
        return service.sendFriendEmojiDelivery(context, friendship, emoji, companionID, name,
                                               cooldownSeconds);
    });
}

QUuid ScriptedFriend::broadcastUnrecordedEmoji(const QUuid& friendship, const PlumoraFriendEmoji& emoji)
{
    const QString name = FriendsLiveWire::channelName(friendship);
    for (const std::shared_ptr<RealtimeChannel>& channel : m_realtime->channels()) {
        if (channel->name() != name)
            continue;
        const FriendsLiveWire::EmojiEnvelope envelope{.friendshipID = friendship,
                                                      .senderID = m_userId,
                                                      .messageID = QUuid::createUuid(),
                                                      .createdAt = m_clock.now(),
                                                      .emojiID = emoji.id,
                                                      .emojiSymbol = emoji.symbol,
                                                      .senderCompanionID = QStringLiteral("tibbo"),
                                                      .senderCompanionName = m_account.displayName};
        m_realtime->sendBroadcast(channel, QString::fromLatin1(FriendsLiveWire::emojiDeliveryEvent),
                                  envelope.toJson());
        return envelope.messageID;
    }
    throw std::logic_error("no live channel for that friendship: start the runtime first");
}

std::vector<PlumoraFriendMessage> ScriptedFriend::messages(const QUuid& friendship)
{
    return run<std::vector<PlumoraFriendMessage>>(
        [friendship](SupabaseFriendsService& service, TaskContext context) {
            return service.listFriendMessages(context, friendship, std::nullopt);
        });
}

std::vector<PlumoraHostedFriendship> ScriptedFriend::friendships()
{
    return run<std::vector<PlumoraHostedFriendship>>(
        [](SupabaseFriendsService& service, TaskContext context) {
            return service.listFriendships(context);
        });
}

PlumoraGiftSentResult ScriptedFriend::sendGift(const QUuid& friendship)
{
    return sendGift(friendship, QStringLiteral("tibbo"), m_account.displayName);
}

PlumoraGiftSentResult ScriptedFriend::sendGift(const QUuid& friendship, const QString& companionID,
                                               const QString& companionName)
{
    return run<PlumoraGiftSentResult>(
        [friendship, companionID, companionName](SupabaseFriendsService& service, TaskContext context) {
            return service.recordGiftSent(context, friendship, companionID, companionName);
        });
}

std::vector<PlumoraFriendGift> ScriptedFriend::pendingGifts()
{
    return run<std::vector<PlumoraFriendGift>>([](SupabaseFriendsService& service, TaskContext context) {
        return service.listPendingFriendGifts(context);
    });
}

PlumoraFriendGiftActionResult ScriptedFriend::acceptGift(const QUuid& gift)
{
    return run<PlumoraFriendGiftActionResult>([gift](SupabaseFriendsService& service, TaskContext context) {
        return service.acceptFriendGift(context, gift);
    });
}

PlumoraFriendGiftActionResult ScriptedFriend::openGift(const QUuid& gift, std::optional<QString> accessoryID)
{
    return run<PlumoraFriendGiftActionResult>(
        [gift, accessoryID](SupabaseFriendsService& service, TaskContext context) {
            return service.openFriendGift(context, gift, std::nullopt, accessoryID, std::nullopt);
        });
}

QDateTime ScriptedFriend::markGiftRevealed(const QUuid& gift)
{
    return run<QDateTime>([gift](SupabaseFriendsService& service, TaskContext context) {
        return service.markFriendGiftRevealed(context, gift);
    });
}

void ScriptedFriend::startRuntime()
{
    startRuntime(friendships());
}

void ScriptedFriend::startRuntime(std::vector<PlumoraHostedFriendship> friendships)
{
    m_liveUpdates.clear();
    m_live = run<std::shared_ptr<FriendLiveFeed>>(
        [friendships = std::move(friendships)](SupabaseFriendsService& service, TaskContext context) {
            return service.startFriendRuntime(context, friendships);
        });
}

void ScriptedFriend::stopRuntime()
{
    drainLive();
    m_live.reset();
    m_service->stopFriendRuntime();
}

void ScriptedFriend::drainLive()
{
    if (!m_live)
        return;
    while (std::optional<PlumoraFriendLiveUpdate> update = m_live->takeNext())
        m_liveUpdates.emplace_back(std::move(*update), false);
}

std::optional<PlumoraFriendLiveUpdate>
ScriptedFriend::waitForLiveUpdate(const std::function<bool(const PlumoraFriendLiveUpdate&)>& matches)
{
    std::optional<PlumoraFriendLiveUpdate> found;
    const auto take = [this, &matches, &found] {
        drainLive();
        for (auto& [update, taken] : m_liveUpdates) {
            if (!taken && matches(update)) {
                taken = true;
                found = update;
                return true;
            }
        }
        return false;
    };
    if (!take())
        waitUntil(take, scriptedStepTimeout);
    return found;
}

bool ScriptedFriend::waitForPresence(const QUuid& friendship, bool online)
{
    return waitForLiveUpdate([&friendship, online](const PlumoraFriendLiveUpdate& update) {
               const auto* presence = std::get_if<PlumoraFriendLiveUpdate::Presence>(&update.value);
               return presence && presence->friendshipID == friendship && presence->isOnline == online;
           })
        .has_value();
}

std::optional<PlumoraFriendLiveEmojiDelivery> ScriptedFriend::waitForEmojiDelivery(const QUuid& friendship)
{
    const std::optional<PlumoraFriendLiveUpdate> update =
        waitForLiveUpdate([&friendship](const PlumoraFriendLiveUpdate& candidate) {
            const auto* delivery = std::get_if<PlumoraFriendLiveEmojiDelivery>(&candidate.value);
            return delivery && delivery->friendshipID == friendship;
        });
    if (!update)
        return std::nullopt;
    return std::get<PlumoraFriendLiveEmojiDelivery>(update->value);
}

std::optional<PlumoraFriendLiveEmojiClaim> ScriptedFriend::waitForClaim(const QUuid& friendship)
{
    const std::optional<PlumoraFriendLiveUpdate> update =
        waitForLiveUpdate([&friendship](const PlumoraFriendLiveUpdate& candidate) {
            const auto* claim = std::get_if<PlumoraFriendLiveEmojiClaim>(&candidate.value);
            return claim && claim->friendshipID == friendship;
        });
    if (!update)
        return std::nullopt;
    return std::get<PlumoraFriendLiveEmojiClaim>(update->value);
}

std::vector<PlumoraFriendLiveUpdate> ScriptedFriend::liveUpdates()
{
    drainLive();
    std::vector<PlumoraFriendLiveUpdate> updates;
    for (const auto& [update, taken] : m_liveUpdates)
        updates.push_back(update);
    return updates;
}

void ScriptedFriend::publishClaim(const QUuid& friendship, const QUuid& message, const QUuid& claimantSession,
                                  qint64 priority)
{
    run<bool>([friendship, message, claimantSession, priority](SupabaseFriendsService& service,
                                                               TaskContext context) {
        return publishedClaim(service, context, friendship, message, claimantSession, priority);
    });
}

} // namespace plumora::testing
