#include "PlumoraApp/Tools/BrowserAgentDesktopPresence.h"

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

BrowserAgentDesktopPresence::BrowserAgentDesktopPresence(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&parts.session, &BrowserAgentSession::researchNoteWritten, &parts.chatTurn.transcript(),
            &DesktopChatTranscript::appendBackgroundNote);
}

void BrowserAgentDesktopPresence::sayOutcomeOnDesktop(const QString& line)
{
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(line, false);
}

} // namespace plumora
