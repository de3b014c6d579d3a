#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

QuestKnockParts::QuestKnockParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = m_needs.env;
    wordOfDayLanguage = std::make_unique<WordOfDayLanguageStore>(
        WordOfDayLanguageStore::Parts{.defaults = env.defaults, .userState = m_needs.userState});
    questKnock = std::make_unique<CompanionQuestKnock>(
        CompanionQuestKnock::Parts{.clock = env.clock,
                                   .random = env.random,
                                   .defaults = env.defaults,
                                   .settings = m_needs.settings,
                                   .access = m_needs.access,
                                   .status = m_needs.status,
                                   .userState = m_needs.userState,
                                   .scene = m_needs.companionScene,
                                   .stage = m_needs.desktopStage,
                                   .chat = m_needs.desktopChat,
                                   .reactions = *m_needs.animationParts.reactions(),
                                   .locomotion = m_needs.desktopLocomotion,
                                   .responses = m_needs.desktopResponses,
                                   .turn = m_needs.chatTurn,
                                   .stageState = m_needs.desktopStageState,
                                   .calendar = m_needs.calendar,
                                   .diagnostics = env.diagnostics});

    wordOfDayLanguageJoined =
        std::make_unique<WordOfDayLanguageSourceRelay::Joined>(m_needs.languageSource, *wordOfDayLanguage);
    QObject::connect(&m_needs.menu, &MenuRoutingModel::menuSessionStarted, questKnock.get(),
                     &CompanionQuestKnock::noteInteraction);
    QObject::connect(&m_needs.inventoryFeeding, &InventoryFeeding::feedAsked, questKnock.get(),
                     &CompanionQuestKnock::noteInteraction);
    chatTurnJoined = std::make_unique<ChatTurnQuestKnockRelay::Joined>(m_needs.turnKnock, *questKnock);

    CompanionQuestKnock* knock = questKnock.get();
    QObject::connect(&m_needs.companionSwap, &CompanionSwapChoreography::outgoingCompanionStateCleared, knock,
                     &CompanionQuestKnock::returnToIdle);
    QObject::connect(&m_needs.userState, &UserStateModel::stateUserKeyChanged, knock, [this] {
        if (!m_needs.userState.stateUserKey())
            questKnock->returnToIdle();
    });
    QObject::connect(knock, &CompanionQuestKnock::phaseChanged, knock, [this] { showKnockLineOnStage(); });
}

QuestKnockParts::~QuestKnockParts() = default;

void QuestKnockParts::showKnockLineOnStage()
{
    DesktopStageFacts facts = m_needs.desktopStageState.facts();
    const std::optional<QuestKnock>& knock = questKnock->presentedKnock();
    facts.tappableHeadLine = knock ? std::optional(knock->line) : std::nullopt;
    m_needs.desktopStageState.setFacts(facts);
}

} // namespace plumora
