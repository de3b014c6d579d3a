#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteAnswer.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionSpeakingPose.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraMotivationalNoteLibrary.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplySpeech.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraApp/Desktop/Chat/DesktopMotivationalNoteRequest.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

namespace plumora {

DesktopMotivationalNoteAnswer::DesktopMotivationalNoteAnswer(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

bool DesktopMotivationalNoteAnswer::presentIfRequested(const QString& message)
{
    if (m_parts.settings.featureFlags().quests != PlumoraFeatureAvailability::enabled)
        return false;
    if (!DesktopMotivationalNoteRequest::asksForMotivationalNote(message))
        return false;
    // The day of the user's own calendar: the note changes at local midnight.
    const QString note = PlumoraMotivationalNoteLibrary::note(m_parts.clock.now().toLocalTime().date());
    if (note.isEmpty())
        return false;

    const std::uint64_t generation = m_parts.chat.conversationStateGeneration();
    const CompanionPack* pack = m_parts.scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    // The card is up at once, for 45 s at most; the end of the reading brings its deadline in.
    if (ChatTurnNoteCard* card = m_parts.noteCard)
        card->scheduleIdle(DesktopMotivationalNoteRequest::presentingSeconds, note);
    QPointer<DesktopMotivationalNoteAnswer> self(this);
    startTask(
        m_parts.clock, this, QStringLiteral("chat.motivationalNote"),
        [self, message, note, generation, packID](TaskContext) -> QCoro::Task<> {
            if (!self)
                co_return;
            const CompanionConversationState state =
                CompanionConversationStates::conversationTalkingState(message, note);
            CompanionAnimationPlayback base = self->m_parts.speakingPose.speakingPlayback();
            // Named first: GCC 12 mishandles temporaries made for the arguments of a co_await
            // call.
            std::function<void()> readAloud = [self] {
                ChatTurnNoteCard* card = self ? self->m_parts.noteCard : nullptr;
                if (card && card->presenting())
                    card->scheduleIdle(DesktopMotivationalNoteRequest::afterSpeechSeconds, std::nullopt);
            };
            const bool spoken = co_await self->m_parts.speech.speak(note, generation, packID, std::move(base),
                                                                    state, std::move(readAloud));
            ChatTurnNoteCard* card = self ? self->m_parts.noteCard : nullptr;
            // Nothing is said: the card stays as long as reading it takes.
            if (!spoken && card && card->presenting())
                card->scheduleIdle(DesktopMotivationalNoteRequest::silentReadDuration(note), std::nullopt);
        });
    return true;
}

} // namespace plumora
