#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

BrowserAgentDesktopPresence::BrowserAgentDesktopPresence(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.session, &BrowserAgentSession::researchNoteWritten, &parts.chatTurn,
            &DesktopChatTurnController::appendBackgroundNote);
    connect(&parts.session, &BrowserAgentSession::outcomeAnnounced, this,
            &BrowserAgentDesktopPresence::announce);
    connect(&parts.session, &BrowserAgentSession::phaseChanged, this,
            &BrowserAgentDesktopPresence::showActivity);
    showActivity();
}

void BrowserAgentDesktopPresence::announce(const QString& line)
{
    // Realtime voice cannot take a spoken update yet, so the line goes on the desktop always.
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(line, false);
}

void BrowserAgentDesktopPresence::showActivity()
{
    DesktopStageFacts facts = m_parts.stageState.facts();
    facts.browserAgentActive = m_parts.session.showsActivity();
    m_parts.stageState.setFacts(facts);
}

} // namespace plumora
