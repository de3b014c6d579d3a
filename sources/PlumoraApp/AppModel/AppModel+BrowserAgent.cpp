#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelPrivate.h"
#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/RealtimeVoicePrompt.h"
#include "PlumoraApp/Voice/VoiceParts.h"

namespace plumora {

void AppModel::connectBrowserAgent()
{
    BrowserAgentSession* session = d->browserParts->session.get();
    QObject::connect(session, &BrowserAgentSession::researchNoteWritten, d->chatTurnParts->turn.get(),
                     &DesktopChatTurnController::appendBackgroundNote);
    DesktopCompanionStageState* stageState = d->desktopStageParts->desktopStageState.get();
    const auto showDot = [session, stageState] {
        DesktopStageFacts facts = stageState->facts();
        facts.browserAgentActive = session->showsActivity();
        stageState->setFacts(facts);
    };
    QObject::connect(session, &BrowserAgentSession::phaseChanged, stageState, showDot);
    showDot();
}

void AppModel::announceBrowserOutcomes()
{
    BrowserAgentSession* session = d->browserParts->session.get();
    DesktopStageModel* stage = d->desktopStageParts->desktopStage.get();
    DesktopResponseController* responses = d->desktopResponsesParts->desktopResponses.get();
    // A voice conversation that is on hears of the finished research and says it itself; the
    // line goes on the desktop otherwise.
    RealtimeVoiceController* voice = d->voiceParts->controller.get();
    QObject::connect(session, &BrowserAgentSession::outcomeAnnounced, stage,
                     [stage, responses, voice](const QString& goal, const QString& summary, bool failed,
                                               const QString& line) {
                         if (voice && voice->tellConnectedConversation(
                                          RealtimeVoicePrompt::researchFinishedUpdate(goal, summary, failed)))
                             return;
                         stage->setDesktopPresenceMessage(line);
                         responses->queueDesktopThoughtSpeechIfAvailable(line, false);
                     });
}

} // namespace plumora
