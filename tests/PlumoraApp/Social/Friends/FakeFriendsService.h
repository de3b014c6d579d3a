#pragma once

#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QDateTime>
#include <QUuid>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace plumora::testing {

// The friends contract answered from memory after a delay on the task's clock, with the calls
// it got. Only what the parts under test call is scripted; the rest answers empty.
class FakeFriendsService final : public PlumoraFriendsServicing
{
public:
    struct MessageFetch
    {
        QUuid friendship;
        std::optional<QDateTime> since;
    };

    // How long each call takes.
    Duration latency = seconds(0.1);
    std::function<std::vector<PlumoraHostedFriendship>()> friendships = [] {
        return std::vector<PlumoraHostedFriendship>{};
    };
    std::function<std::vector<PlumoraFriendMessage>(const MessageFetch&)> messages = [](const MessageFetch&) {
        return std::vector<PlumoraFriendMessage>{};
    };
    bool failSends = false;
    int listFriendshipsCalls = 0;
    std::vector<MessageFetch> fetches;
    std::vector<QString> sentBodies;
    int runtimeStops = 0;

    QCoro::Task<std::vector<PlumoraHostedFriendship>> listFriendships(TaskContext context) override
    {
        ++listFriendshipsCalls;
        auto answer = friendships();
        co_await context.sleep(latency);
        co_return answer;
    }
    QCoro::Task<std::vector<PlumoraFriendMessage>> listFriendMessages(TaskContext context, QUuid friendship,
                                                                      std::optional<QDateTime> since) override
    {
        fetches.push_back({friendship, since});
        co_await context.sleep(latency);
        co_return messages({friendship, since});
    }
    QCoro::Task<QUuid> sendFriendMessage(TaskContext context, QUuid, QString body) override
    {
        sentBodies.push_back(body);
        co_await context.sleep(latency);
        if (failSends)
            throw std::runtime_error("connection refused");
        co_return QUuid::createUuid();
    }
    QCoro::Task<> stopFriendRuntime() override
    {
        ++runtimeStops;
        co_return;
    }

    QCoro::Task<std::optional<PlumoraFriendsLookupResult>> lookupUserByPlumoraID(TaskContext,
                                                                                 QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<PlumoraFriendsSendResult> sendFriendRequest(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<QUuid> acceptFriendRequest(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<> declineFriendRequest(TaskContext, QUuid) override { co_return; }
    QCoro::Task<> cancelFriendRequest(TaskContext, QUuid) override { co_return; }
    QCoro::Task<> removeFriendship(TaskContext, QUuid) override { co_return; }
    QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
    listFriendRequests(TaskContext, PlumoraFriendRequestListDirection) override
    {
        co_return {};
    }
    QCoro::Task<PlumoraGiftSentResult> recordGiftSent(TaskContext, QUuid, QString, QString) override
    {
        co_return {};
    }
    QCoro::Task<std::vector<PlumoraFriendGift>> listPendingFriendGifts(TaskContext) override { co_return {}; }
    QCoro::Task<PlumoraFriendGiftActionResult> acceptFriendGift(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<PlumoraFriendGiftActionResult> openFriendGift(TaskContext, QUuid, std::optional<QString>,
                                                              std::optional<QString>,
                                                              std::optional<QString>) override
    {
        co_return {};
    }
    QCoro::Task<QDateTime> markFriendGiftRevealed(TaskContext, QUuid) override { co_return {}; }
    QCoro::Task<PlumoraFriendEmojiDeliveryResult>
    sendFriendEmojiDelivery(TaskContext, QUuid, PlumoraFriendEmoji, QString, QString, qint64) override
    {
        co_return {};
    }
    QCoro::Task<> publishFriendEmojiDeliveryClaim(TaskContext, QUuid, QUuid, QUuid, qint64) override
    {
        co_return;
    }
    // Each start's friendships; the latest start's feed, alive while its reader holds it.
    std::vector<std::vector<PlumoraHostedFriendship>> runtimeStarts;
    std::weak_ptr<FriendLiveFeed> liveFeed;
    bool failRuntimeStart = false;
    QCoro::Task<std::shared_ptr<FriendLiveFeed>>
    startFriendRuntime(TaskContext context, std::vector<PlumoraHostedFriendship> friendships) override
    {
        runtimeStarts.push_back(friendships);
        co_await context.sleep(latency);
        if (failRuntimeStart)
            throw std::runtime_error("join timed out");
        auto feed = std::make_shared<FriendLiveFeed>();
        liveFeed = feed;
        co_return feed;
    }
};

} // namespace plumora::testing
