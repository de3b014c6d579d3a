#include "PlumoraApp/Social/Community/CommunityChatSending.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageLists.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

#include <QPointer>

namespace plumora {

CommunityChatSending::CommunityChatSending(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

void CommunityChatSending::reset()
{
    m_resetGeneration.advance();
    m_retryRequestID.reset();
    m_retryBody.reset();
}

QCoro::Task<bool> CommunityChatSending::send(QString keptDraft, QString body)
{
    CommunityChatStateModel& state = m_parts.state;
    const PlumoraCommunityChatChannel channel = state.communityChatSelectedChannel();
    const QUuid requestID = CommunityChatRules::communityChatRequestID(m_retryRequestID, m_retryBody, body);

    state.setCommunityChatSending(true);
    state.setCommunityChatDraft(QString());
    state.setCommunityChatStatusMessage(QStringLiteral("Sending to ") +
                                        PlumoraCommunityChatChannels::title(channel) + QChar(0x2026));

    const QPointer<CommunityChatSending> self(this);
    const std::uint64_t resetGeneration = m_resetGeneration.current();
    std::optional<CommunityChatSendResult> result;
    QString failure;
    try {
        co_await syncProfileIfNeeded(m_parts.access.userProfile());
        if (!self)
            co_return false;
        if (!m_parts.service)
            throw std::runtime_error("Community chat is not configured.");
        result = co_await m_parts.service->sendMessage(body, state.communityChatSelectedChannel(), requestID);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // A reset meanwhile (sign-out, another account) belongs to someone else now: the answer is
    // dropped rather than written into the next user's chat.
    if (!self || !m_resetGeneration.isCurrent(resetGeneration))
        co_return false;

    bool counts = false;
    if (result) {
        counts = applySendOutcome(*result, keptDraft, requestID, body);
    } else {
        state.setCommunityChatDraft(keptDraft);
        m_retryRequestID = requestID;
        m_retryBody = body;
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(
                PlumoraDiagnosticsLogLevel::error, QStringLiteral("community"),
                QStringLiteral("community_chat_send_failed"),
                DiagnosticsMetadata{
                    {QStringLiteral("channel"), rawValue(state.communityChatSelectedChannel())}});
        state.setCommunityChatStatusMessage(failure);
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't send the community chat message"));
    }
    state.setCommunityChatSending(false);
    co_return counts;
}

bool CommunityChatSending::applySendOutcome(const CommunityChatSendResult& result, const QString& keptDraft,
                                            const QUuid& requestID, const QString& body)
{
    CommunityChatStateModel& state = m_parts.state;
    const PlumoraCommunityChatChannel channel = state.communityChatSelectedChannel();
    const CommunityChatRules::SendOutcomeEffect effect =
        CommunityChatRules::sendOutcomeEffect(result, channel, state.communityChatLiveConnected());
    if (effect.clearsRetry) {
        m_retryRequestID.reset();
        m_retryBody.reset();
    }
    if (effect.restoresDraft) {
        state.setCommunityChatDraft(keptDraft);
        m_retryRequestID = requestID;
        m_retryBody = body;
    }
    if (effect.upsert) {
        m_parts.lists.upsert(*effect.upsert);
        state.setCommunityChatLastSyncedAt(m_parts.clock.now());
    }
    state.setCommunityChatStatusMessage(effect.statusLine);
    m_parts.status.setStatusMessage(effect.modelStatusMessage);
    // Only a message this send stored counts.
    return result.kind == CommunityChatSendResult::Kind::sent &&
           channel == PlumoraCommunityChatChannel::general;
}

QCoro::Task<> CommunityChatSending::syncProfileIfNeeded(PlumoraUserProfile profile)
{
    if (!profile.isAuthenticated || !profile.id) {
        m_synchronizedProfileSnapshot.reset();
        co_return;
    }
    const CommunityChatPublicProfileSnapshot snapshot{
        .id = *profile.id,
        .displayName = profile.displayName,
        .avatarURLString =
            profile.avatarURL ? std::optional<QString>(profile.avatarURL->toString()) : std::nullopt};
    if (m_synchronizedProfileSnapshot == snapshot)
        co_return;
    if (!m_parts.service)
        throw std::runtime_error("Community chat is not configured.");
    const QPointer<CommunityChatSending> self(this);
    co_await m_parts.service->syncPublicProfile(profile);
    if (self)
        m_synchronizedProfileSnapshot = snapshot;
}

} // namespace plumora
