#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelPrivate.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

void AppModel::connectBrowserAgent()
{
    BrowserAgentSession* session = d->browserParts->session.get();
    QObject::connect(session, &BrowserAgentSession::researchNoteWritten, d->chatTurnParts->turn.get(),
                     &DesktopChatTurnController::appendBackgroundNote);
    DesktopStageModel* stage = d->desktopStageParts->desktopStage.get();
    DesktopResponseController* responses = d->desktopResponsesParts->desktopResponses.get();
    // Realtime voice cannot take a spoken update yet, so the line goes on the desktop always.
    QObject::connect(session, &BrowserAgentSession::outcomeAnnounced, stage,
                     [stage, responses](const QString& line) {
                         stage->setDesktopPresenceMessage(line);
                         responses->queueDesktopThoughtSpeechIfAvailable(line, false);
                     });
    DesktopCompanionStageState* stageState = d->desktopStageParts->desktopStageState.get();
    const auto showDot = [session, stageState] {
        DesktopStageFacts facts = stageState->facts();
        facts.browserAgentActive = session->showsActivity();
        stageState->setFacts(facts);
    };
    QObject::connect(session, &BrowserAgentSession::phaseChanged, stageState, showDot);
    showDot();
}

} // namespace plumora
