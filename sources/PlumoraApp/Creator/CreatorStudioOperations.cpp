#include "PlumoraApp/Creator/CreatorStudioOperations.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Creator/CreatorFigure.h"
#include "PlumoraApp/Creator/CreatorStudioChoices.h"
#include "PlumoraApp/Creator/CreatorTrigger.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopCreatorRun.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DoomscrollSwarmSession.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Gags/DoruGlitchSession.h"
#include "PlumoraApp/Gags/DoruJobChaseSession.h"
#include "PlumoraApp/Gags/DoruPeekSession.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QPointer>

namespace plumora {

CreatorStudioOperations::CreatorStudioOperations(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

CreatorStudioOperations::~CreatorStudioOperations() = default;

void CreatorStudioOperations::tearDownCreatorStudioIfUnavailable()
{
    const CreatorFigure& figure = m_parts.figure;
    if (figure.choices.creatorStudioEnabled())
        return;
    m_parts.trigger.creatorCancelPendingDelayedTrigger();
    DesktopCreatorRun& run = figure.run();
    if (run.creatorQueueIsPlaying()) {
        m_parts.trigger.creatorStopQueue();
    } else if (run.creatorActivityFamilyID()) {
        figure.setCreatorSequenceID(std::nullopt);
        run.setCreatorActivityFamilyID(std::nullopt);
        figure.autonomy.reviewedActivities().windDownDesktopPhasedActivityForConversationIfNeeded();
    }
    if (m_parts.menu.activeMenuTab() == PlumoraMenuTab::creator)
        m_parts.menu.setActiveMenuTab(PlumoraMenuTab::settings);
}

void CreatorStudioOperations::creatorSpeakLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return;
    const CreatorFigure& figure = m_parts.figure;
    m_parts.placement.interruptReminderSleepIfNeeded(false);
    figure.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chatTurn.replyPreview().show(trimmed, std::nullopt);
    figure.stage.setDesktopInteractionHoldUntil(figure.clock.now().addMSecs(qint64(lineHoldSeconds * 1000)));
    const std::uint64_t generation = m_parts.chat.conversationStateGeneration();
    const std::optional<QString> packID = figure.choices.selectedPackID();

    QPointer<CreatorStudioOperations> self(this);
    startTask(figure.clock, this, QStringLiteral("creator-line"),
              [self, trimmed, generation, packID](TaskContext) -> QCoro::Task<> {
                  if (!self)
                      co_return;
                  const Parts& parts = self->m_parts;
                  const CompanionConversationState state =
                      CompanionConversationStates::conversationTalkingState(QString(), trimmed);
                  const auto archive = [self] {
                      if (self)
                          self->m_parts.chatTurn.replyPreview().scheduleArchive(seconds(lineArchiveSeconds),
                                                                                false);
                  };
                  const CompanionSpeechPlaybackAttemptResult result =
                      co_await parts.speech.speakCompanionResponseIfAvailable(
                          trimmed, generation, packID, parts.resolution.speakingPlayback(), state,
                          CompanionSpeechSurface::desktopStagedLine, archive);
                  if (!self || result == CompanionSpeechPlaybackAttemptResult::started)
                      co_return;
                  // Not voiced: the line is mouthed silently and leaves after the same pause.
                  self->m_parts.conversation.startSilentDesktopConversationTalkingBeat(trimmed, state, true);
                  archive();
              });
}

void CreatorStudioOperations::creatorTriggerGag(CreatorGagEvent gag)
{
    DesktopAutonomyController& autonomy = m_parts.figure.autonomy;
    switch (gag) {
    case CreatorGagEvent::vacuum:
        autonomy.specialEvents().devTriggerWindowVacuum();
        break;
    case CreatorGagEvent::siren:
        autonomy.specialEvents().fireAmbientSiren(true);
        break;
    case CreatorGagEvent::call:
        m_parts.doruCall.begin(true);
        break;
    case CreatorGagEvent::giantPeek:
        m_parts.doruPeek.devForcePeek();
        break;
    case CreatorGagEvent::glitch:
        m_parts.doruGlitch.begin(true);
        break;
    case CreatorGagEvent::jobChase:
        m_parts.doruJobChase.begin(true);
        break;
    case CreatorGagEvent::swarm:
        m_parts.doomscrollSwarm.fireSwarm(true, autonomy.gates());
        break;
    }
}

} // namespace plumora
