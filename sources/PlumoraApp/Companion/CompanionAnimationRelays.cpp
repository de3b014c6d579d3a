#include "PlumoraApp/Companion/CompanionAnimationRelays.h"

namespace plumora {

bool CompanionDesktopFigureRelay::isPresent() const
{
    return target() && target()->isPresent();
}

bool CompanionDesktopFigureRelay::isDragging() const
{
    return target() && target()->isDragging();
}

bool CompanionDesktopFigureRelay::isAirborne() const
{
    return target() && target()->isAirborne();
}

bool CompanionDesktopFigureRelay::isWalking() const
{
    return target() && target()->isWalking();
}

bool CompanionDesktopFigureRelay::isTurning() const
{
    return target() && target()->isTurning();
}

bool CompanionDesktopFigureRelay::hasMotionSegment() const
{
    return target() && target()->hasMotionSegment();
}

bool CompanionDesktopFigureRelay::isOnstage() const
{
    return target() && target()->isOnstage();
}

bool CompanionDesktopFigureRelay::browserAllowsOverlay() const
{
    return target() && target()->browserAllowsOverlay();
}

std::optional<QString> CompanionDesktopFigureRelay::activePerchPlatformID() const
{
    return target() ? target()->activePerchPlatformID() : std::nullopt;
}

std::optional<QDateTime> CompanionDesktopFigureRelay::responseAnimationExpiresAt() const
{
    return target() ? target()->responseAnimationExpiresAt() : std::nullopt;
}

void CompanionDesktopFigureRelay::setResponseAnimationExpiresAt(const std::optional<QDateTime>& at)
{
    if (target())
        target()->setResponseAnimationExpiresAt(at);
}

std::optional<QDateTime> CompanionDesktopFigureRelay::interactionHoldUntil() const
{
    return target() ? target()->interactionHoldUntil() : std::nullopt;
}

void CompanionDesktopFigureRelay::setInteractionHoldUntil(const QDateTime& until)
{
    if (target())
        target()->setInteractionHoldUntil(until);
}

void CompanionDesktopFigureRelay::setPresenceMessage(const std::optional<QString>& message)
{
    if (target())
        target()->setPresenceMessage(message);
}

void CompanionDesktopFigureRelay::clearCursorAttention()
{
    if (target())
        target()->clearCursorAttention();
}

std::uint64_t CompanionDesktopFigureRelay::motionSequenceID() const
{
    return target() ? target()->motionSequenceID() : 0;
}

std::uint64_t CompanionDesktopFigureRelay::beginMotionSequence()
{
    return target() ? target()->beginMotionSequence() : 0;
}

void CompanionDesktopFigureRelay::holdDesktopPosition()
{
    if (target())
        target()->holdDesktopPosition();
}

void CompanionDesktopFigureRelay::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    if (target())
        target()->restoreDesktopIdlePose(clearPresence, preferFullBody);
}

bool CompanionDesktopFigureRelay::canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID,
                                                                      bool allowAirborne,
                                                                      bool allowDuringConversation) const
{
    return target() &&
           target()->canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne, allowDuringConversation);
}

CompanionContextCategory CompanionAutonomyContextRelay::currentContextCategory() const
{
    return target() ? target()->currentContextCategory() : CompanionContextCategory::unknown;
}

std::optional<QDateTime> CompanionAutonomyContextRelay::currentContextStartedAt() const
{
    return target() ? target()->currentContextStartedAt() : std::nullopt;
}

double CompanionAutonomyContextRelay::energyDeficit() const
{
    return target() ? target()->energyDeficit() : 0;
}

std::optional<std::uint64_t> CompanionAutonomyContextRelay::creatorActivitySequenceID() const
{
    return target() ? target()->creatorActivitySequenceID() : std::nullopt;
}

QString CompanionSpeechActivityRelay::activeSpeechMouthAnimationName() const
{
    return target() ? target()->activeSpeechMouthAnimationName() : QString();
}

std::optional<CompanionSpeechSurface> CompanionSpeechActivityRelay::activeSpeechSurface() const
{
    return target() ? target()->activeSpeechSurface() : std::nullopt;
}

bool CompanionSpeechActivityRelay::startSilentConversationLipSync(
    const QString& text, const CompanionAnimationPlayback& fallbackBase, CompanionSpeechSurface surface)
{
    return target() && target()->startSilentConversationLipSync(text, fallbackBase, surface);
}

void CompanionSpeechActivityRelay::endSilentConversationSpeechIfActive()
{
    if (target())
        target()->endSilentConversationSpeechIfActive();
}

std::optional<CompanionAnimationPlayback>
CompanionContextualMomentsRelay::contextualDesktopMomentPlayback(CompanionContextCategory category)
{
    return target() ? target()->contextualDesktopMomentPlayback(category) : std::nullopt;
}

} // namespace plumora
