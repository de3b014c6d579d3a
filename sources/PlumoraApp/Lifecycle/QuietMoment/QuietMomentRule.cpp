#include "PlumoraApp/Lifecycle/QuietMoment/QuietMomentRule.h"

#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora {

bool QuietMomentRule::userIsBusy() const
{
    return m_owners.conversation.desktopConversationEngaged() || m_owners.speech.desktopIsSpeaking() ||
           m_owners.speech.notchIsSpeaking() || m_owners.menu.menuPresented() ||
           m_owners.menu.communityChatPresented() || m_owners.stage.desktopIsDragging() ||
           m_owners.stage.desktopIsAirborne() || m_owners.signIn.pending();
}

} // namespace plumora
