#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The figure, the autonomy's context, the speech and the contextual moments as the animation
// parts hold them from their construction on. Each owner is built later and over these parts:
// the composition that builds it joins its relay for its lifetime (Joined). Until one joins, and
// after it leaves, each answers as its port says an absent one does. Main thread.

class CompanionDesktopFigureRelay final : public CompanionDesktopFigure,
                                          public JoinedRelay<CompanionDesktopFigure>
{
public:
    bool isPresent() const override;
    bool isDragging() const override;
    bool isAirborne() const override;
    bool isWalking() const override;
    bool isTurning() const override;
    bool hasMotionSegment() const override;
    bool isOnstage() const override;
    bool browserAllowsOverlay() const override;
    std::optional<QString> activePerchPlatformID() const override;
    std::optional<QDateTime> responseAnimationExpiresAt() const override;
    void setResponseAnimationExpiresAt(const std::optional<QDateTime>& at) override;
    std::optional<QDateTime> interactionHoldUntil() const override;
    void setInteractionHoldUntil(const QDateTime& until) override;
    void setPresenceMessage(const std::optional<QString>& message) override;
    void clearCursorAttention() override;
    std::uint64_t motionSequenceID() const override;
    std::uint64_t beginMotionSequence() override;
    void holdDesktopPosition() override;
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override;
    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                             bool allowDuringConversation) const override;

    // The relay while a figure is joined, else none: for callers whose "no figure" answer differs
    // from what an unjoined relay answers.
    CompanionDesktopFigure* ifJoined() { return joined() ? this : nullptr; }
};

class CompanionAutonomyContextRelay final : public CompanionAutonomyContext,
                                            public JoinedRelay<const CompanionAutonomyContext>
{
public:
    CompanionContextCategory currentContextCategory() const override;
    std::optional<QDateTime> currentContextStartedAt() const override;
    double energyDeficit() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
};

class CompanionSpeechActivityRelay final : public CompanionSpeechActivity,
                                           public JoinedRelay<CompanionSpeechActivity>
{
public:
    QString activeSpeechMouthAnimationName() const override;
    std::optional<CompanionSpeechSurface> activeSpeechSurface() const override;
    bool startSilentConversationLipSync(const QString& text, const CompanionAnimationPlayback& fallbackBase,
                                        CompanionSpeechSurface surface) override;
    void endSilentConversationSpeechIfActive() override;
};

class CompanionContextualMomentsRelay final : public CompanionContextualMoments,
                                              public JoinedRelay<CompanionContextualMoments>
{
public:
    std::optional<CompanionAnimationPlayback>
    contextualDesktopMomentPlayback(CompanionContextCategory category) override;
};

// The neighbours every animation part reads at each call; `CompanionAnimationParts` holds them.
struct CompanionAnimationNeighbours
{
    CompanionDesktopFigureRelay figure;
    CompanionAutonomyContextRelay autonomy;
    CompanionSpeechActivityRelay speech;
    CompanionContextualMomentsRelay moments;
};

} // namespace plumora
