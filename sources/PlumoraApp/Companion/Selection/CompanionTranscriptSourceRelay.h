#pragma once

#include "PlumoraApp/Companion/Selection/CompanionSelectionPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The chat session's stored conversations as the pack selection holds them from its construction
// on. The chat history is built long after the selection and over it: the chat turn's
// composition joins it for its lifetime (Joined). Until it joins, and after it leaves, nothing is
// stored or loaded, so a switch leaves the running conversation and the bubbles as they are.
// Main thread.
class CompanionTranscriptSourceRelay final : public CompanionTranscriptSource,
                                             public JoinedRelay<CompanionTranscriptSource>
{
public:
    QCoro::Task<> flushPendingAppends() override;
    QCoro::Task<std::optional<CompanionLoadedTranscript>> loadMessages(QString userKey,
                                                                       QString companionID) override;
    void applyConversationHistory(std::shared_ptr<const CompanionConversationHistory> history) override;
    void clearRuntimeState() override;
};

} // namespace plumora
