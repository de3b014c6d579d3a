#include "PlumoraApp/Companion/Selection/CompanionTranscriptSourceRelay.h"

namespace plumora {

// Each task looks its target up as it starts, so a join or leave before then is honoured.

QCoro::Task<> CompanionTranscriptSourceRelay::flushPendingAppends()
{
    if (CompanionTranscriptSource* transcripts = target())
        co_await transcripts->flushPendingAppends();
}

QCoro::Task<std::optional<CompanionLoadedTranscript>>
CompanionTranscriptSourceRelay::loadMessages(QString userKey, QString companionID)
{
    if (CompanionTranscriptSource* transcripts = target())
        co_return co_await transcripts->loadMessages(std::move(userKey), std::move(companionID));
    co_return std::nullopt;
}

void CompanionTranscriptSourceRelay::applyConversationHistory(
    std::shared_ptr<const CompanionConversationHistory> history)
{
    if (target())
        target()->applyConversationHistory(std::move(history));
}

void CompanionTranscriptSourceRelay::clearRuntimeState()
{
    if (target())
        target()->clearRuntimeState();
}

} // namespace plumora
