#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"

#include <QPointer>

namespace plumora {

void CommunityChatController::sendCommunityChatDraft()
{
    // The routine runs detached; it checks after every wait that the controller still exists.
    submitCommunityChatMessage();
}

QCoro::Task<> CommunityChatController::submitCommunityChatMessage()
{
    const PlumoraCommunityChatChannel channel = m_state.communityChatSelectedChannel();
    if (!m_state.isCommunityChatChannelEnabled(channel)) {
        setStatusLine(PlumoraCommunityChatChannels::title(channel) +
                      QStringLiteral(" is not available yet."));
        co_return;
    }
    if (!m_access.isAuthenticated()) {
        if (m_gate)
            m_gate->presentRegistrationGate(registrationGateMessage(), true, false);
        co_return;
    }
    if (m_state.communityChatSending())
        co_return;
    const QString keptDraft = m_state.communityChatDraft();
    const QString body = CommunityChatRules::trimmedCommunityChatBody(keptDraft);
    if (body.isEmpty())
        co_return;
    if (CommunityChatRules::exceedsMessageLimit(body)) {
        setStatusLine(QStringLiteral("Community chat messages max out at 600 characters."));
        co_return;
    }
    const QUuid requestID = CommunityChatRules::communityChatRequestID(m_retryRequestID, m_retryBody, body);

    m_state.setCommunityChatSending(true);
    m_state.setCommunityChatDraft(QString());
    setStatusLine(QStringLiteral("Sending to ") + PlumoraCommunityChatChannels::title(channel) +
                  QChar(0x2026));

    const QPointer<CommunityChatController> self(this);
    const std::uint64_t resetGeneration = m_resetGeneration.current();
    std::optional<CommunityChatSendResult> result;
    QString failure;
    try {
        co_await syncCommunityChatProfileIfNeeded(m_access.userProfile());
        if (!self)
            co_return;
        if (!m_service)
            throw std::runtime_error("Community chat is not configured.");
        result = co_await m_service->sendMessage(body, m_state.communityChatSelectedChannel(), requestID);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // A reset meanwhile (sign-out, another account) belongs to someone else now: the answer is
    // dropped rather than written into the next user's chat.
    if (!self || !m_resetGeneration.isCurrent(resetGeneration))
        co_return;

    if (result) {
        applySendOutcome(*result, keptDraft, requestID, body);
    } else {
        m_state.setCommunityChatDraft(keptDraft);
        m_retryRequestID = requestID;
        m_retryBody = body;
        report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("community_chat_send_failed"),
               DiagnosticsMetadata{
                   {QStringLiteral("channel"), rawValue(m_state.communityChatSelectedChannel())}});
        setStatusLine(failure);
        m_status.setStatusMessage(QStringLiteral("Fablewisp couldn't send the community chat message"));
    }
    m_state.setCommunityChatSending(false);
}

void CommunityChatController::applySendOutcome(const CommunityChatSendResult& result,
                                               const QString& keptDraft, const QUuid& requestID,
                                               const QString& body)
{
    const PlumoraCommunityChatChannel channel = m_state.communityChatSelectedChannel();
    const CommunityChatRules::SendOutcomeEffect effect =
        CommunityChatRules::sendOutcomeEffect(result, channel, m_state.communityChatLiveConnected());
    if (effect.clearsRetry) {
        m_retryRequestID.reset();
        m_retryBody.reset();
    }
    if (effect.restoresDraft) {
        m_state.setCommunityChatDraft(keptDraft);
        m_retryRequestID = requestID;
        m_retryBody = body;
    }
    if (effect.upsert) {
        upsertCommunityChatMessage(*effect.upsert);
        m_state.setCommunityChatLastSyncedAt(m_clock.now());
    }
    setStatusLine(effect.statusLine);
    m_status.setStatusMessage(effect.modelStatusMessage);
    // Only a message this send stored counts.
    if (result.kind == CommunityChatSendResult::Kind::sent &&
        channel == PlumoraCommunityChatChannel::general && m_missions)
        m_missions->recordGlobalChatMessage();
}

QCoro::Task<> CommunityChatController::syncCommunityChatProfileIfNeeded(PlumoraUserProfile profile)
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
    if (!m_service)
        throw std::runtime_error("Community chat is not configured.");
    const QPointer<CommunityChatController> self(this);
    co_await m_service->syncPublicProfile(profile);
    if (self)
        m_synchronizedProfileSnapshot = snapshot;
}

} // namespace plumora
