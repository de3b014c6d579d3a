#pragma once

#include "FriendsTestSupport.h"

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"
#include "PlumoraServices/Backend/FriendsLiveWire.h"
#include "PlumoraServices/Backend/FriendsWire.h"

#include <memory>
#include <variant>

namespace plumora::testing {

using Presence = PlumoraFriendLiveUpdate::Presence;

// The reading end of one runtime's stream: what came out of it so far, and waits for more.
class LiveReader
{
public:
    LiveReader() = default;
    explicit LiveReader(std::shared_ptr<FriendLiveFeed> feed) : feed(std::move(feed)) {}

    // Every update so far, in order.
    const std::vector<PlumoraFriendLiveUpdate>& updates()
    {
        drain();
        return m_updates;
    }

    // Waits for the first update after those already waited past that `matches`; whether it came.
    bool waitFor(const std::function<bool(const PlumoraFriendLiveUpdate&)>& matches)
    {
        return waitUntil([&] {
            drain();
            for (; m_cursor < m_updates.size(); ++m_cursor)
                if (matches(m_updates[m_cursor])) {
                    ++m_cursor;
                    return true;
                }
            return false;
        });
    }

    bool waitForPresence(const QUuid& friendship, bool online)
    {
        return waitFor([&](const PlumoraFriendLiveUpdate& update) {
            const auto* presence = std::get_if<Presence>(&update.value);
            return presence && presence->friendshipID == friendship && presence->isOnline == online;
        });
    }

    // Waits for the claim of `message`, the tests' marker that everything the socket carried
    // before it has been read.
    bool waitForClaim(const QUuid& message)
    {
        return waitFor([&](const PlumoraFriendLiveUpdate& update) {
            const auto* claim = std::get_if<PlumoraFriendLiveEmojiClaim>(&update.value);
            return claim && claim->messageID == message;
        });
    }

    // The updates of type `Case` so far.
    template <typename Case> std::vector<Case> all()
    {
        std::vector<Case> found;
        for (const PlumoraFriendLiveUpdate& update : updates())
            if (const auto* value = std::get_if<Case>(&update.value))
                found.push_back(*value);
        return found;
    }

    std::shared_ptr<FriendLiveFeed> feed;

private:
    void drain()
    {
        while (feed)
            if (std::optional<PlumoraFriendLiveUpdate> update = feed->takeNext())
                m_updates.push_back(std::move(*update));
            else
                break;
    }

    std::vector<PlumoraFriendLiveUpdate> m_updates;
    std::size_t m_cursor = 0;
};

// Ada and Bea are friends; each can run the friend runtime, as can a second device of Bea's.
class FriendsRealtimeTest : public FriendsTest
{
protected:
    FriendsRealtimeTest() { backend.realtime().setRecording(true); }

    void SetUp() override
    {
        friendship = befriendAdaAndBea();
        topic = QStringLiteral("realtime:") + FriendsLiveWire::channelName(friendship);
    }

    LocalRealtimeHub& hub() { return backend.realtime(); }

    std::vector<PlumoraHostedFriendship> friendshipsOf(FriendsPerson& person)
    {
        return person.run<std::vector<PlumoraHostedFriendship>>(
            [](auto& service, TaskContext context) { return service.listFriendships(context); });
    }

    ServiceCall<std::shared_ptr<FriendLiveFeed>> starting(FriendsPerson& person,
                                                          std::vector<PlumoraHostedFriendship> friendships)
    {
        return person.call<std::shared_ptr<FriendLiveFeed>>(
            [friendships = std::move(friendships)](auto& service, TaskContext context) {
                return service.startFriendRuntime(context, friendships);
            });
    }

    // Starts `person`'s runtime over all their friendships.
    LiveReader start(FriendsPerson& person)
    {
        return LiveReader(starting(person, friendshipsOf(person)).result());
    }

    FriendsPerson& beaSecondDevice()
    {
        if (!m_beaSecond)
            m_beaSecond = std::make_unique<FriendsPerson>(backend, network, clock, &diagnostics,
                                                          QStringLiteral("bea@example.com"),
                                                          QStringLiteral("bea password"));
        return *m_beaSecond;
    }

    void publishClaim(FriendsPerson& person, const QUuid& message, qint64 priority = 1,
                      QUuid claimant = QUuid::createUuid())
    {
        person.run<bool>([this, message, priority, claimant](auto& service, TaskContext context) {
            return claimed(service, context, friendship, message, claimant, priority);
        });
    }

    // A claim the server itself relays to every member, after everything it sent before.
    QUuid serverMarker()
    {
        const QUuid marker = QUuid::createUuid();
        const FriendsLiveWire::EmojiClaimEnvelope claim{friendship, marker, QUuid::createUuid(), 1};
        hub().broadcast(topic, QString::fromLatin1(FriendsLiveWire::emojiClaimEvent), claim.toJson());
        return marker;
    }

    std::vector<FriendsDiagnosticsSink::Event> realtimeEvents() const
    {
        std::vector<FriendsDiagnosticsSink::Event> found;
        for (const auto& event : sink.events)
            if (event.category == QLatin1String("friends-realtime"))
                found.push_back(event);
        return found;
    }

    static PlumoraFriendEmoji wave() { return PlumoraFriendEmojiCatalog::all().front(); }

    QUuid friendship;
    QString topic;

private:
    static QCoro::Task<bool> claimed(SupabaseFriendsService& service, TaskContext context, QUuid friendship,
                                     QUuid message, QUuid claimant, qint64 priority)
    {
        co_await service.publishFriendEmojiDeliveryClaim(context, friendship, message, claimant, priority);
        co_return true;
    }

    std::unique_ptr<FriendsPerson> m_beaSecond;
};

} // namespace plumora::testing
