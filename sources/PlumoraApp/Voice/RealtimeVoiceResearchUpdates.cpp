#include "PlumoraApp/Voice/RealtimeVoiceResearchUpdates.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"

namespace plumora {

RealtimeVoiceResearchUpdates::RealtimeVoiceResearchUpdates(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.browserAgent, &BrowserAgentSession::outcomeAnnounced, this,
            &RealtimeVoiceResearchUpdates::announceOutcome);
}

void RealtimeVoiceResearchUpdates::announceOutcome(const QString& goal, const QString& summary, bool failed,
                                                   const QString& line)
{
    if (m_parts.voice && m_parts.voice->tellConnectedConversation(
                             RealtimeVoicePrompt::researchFinishedUpdate(goal, summary, failed)))
        return;
    emit outcomeLeftForDesktop(line);
}

} // namespace plumora
