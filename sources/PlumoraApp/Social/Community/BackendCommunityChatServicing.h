#pragma once

#include "PlumoraApp/Social/Community/PlumoraCommunityChatServicing.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"

#include <QObject>

namespace plumora {

class Clock;

// The community chat's backend service as the controller calls it: each call runs as a task of
// its own (so the service's time limits and cancellation apply), lists and events are turned
// into the controller's values, and a live session's events are pumped into the controller's
// feed. Dropping that feed stops the pump, which lets go of the service's feed and so ends the
// live session. It adapts a backend client, as the account's Supabase adapters do; it joins no
// two parts.
class BackendCommunityChatServicing final : public QObject, public PlumoraCommunityChatServicing
{
    Q_OBJECT

public:
    // `backend` outlives the adapter.
    struct Parts
    {
        CommunityChatBackend& backend;
        Clock& clock;
    };

    explicit BackendCommunityChatServicing(Parts parts, QObject* parent = nullptr);
    ~BackendCommunityChatServicing() override;

    QCoro::Task<CommunityChatChannelMessages> fetchMessages(int limitPerChannel) override;
    QCoro::Task<CommunityChatSendResult> sendMessage(QString body, PlumoraCommunityChatChannel channel,
                                                     QUuid clientRequestID) override;
    QCoro::Task<> syncPublicProfile(PlumoraUserProfile profile) override;
    QCoro::Task<std::shared_ptr<CommunityChatEventFeed>> startLiveUpdates() override;
    QCoro::Task<> stopLiveUpdates() override;

    static CommunityChatServiceEvent eventOf(const PlumoraCommunityChatServiceEvent& event);
    static CommunityChatSendResult resultOf(const SendMessageResult& result);

private:
    CommunityChatBackend& m_backend;
    Clock& m_clock;
};

} // namespace plumora
