#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

BrowserAgentDesktopPresence::BrowserAgentDesktopPresence(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.session, &BrowserAgentSession::researchNoteWritten, &parts.chatTurn.transcript(),
            &DesktopChatTranscript::appendBackgroundNote);
    connect(&parts.session, &BrowserAgentSession::phaseChanged, this,
            &BrowserAgentDesktopPresence::showActivity);
    showActivity();
}

void BrowserAgentDesktopPresence::sayOutcomeOnDesktop(const QString& line)
{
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
