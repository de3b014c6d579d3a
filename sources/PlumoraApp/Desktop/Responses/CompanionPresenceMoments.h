#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class DesktopAutonomy;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionRestInterruption;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopContextMemory;
class DesktopResponseController;
class DesktopStageModel;
class RandomSource;
class SettingsAccessGate;

// What the companion says and shows on its own beside the figure: a presence line from the
// pack's greetings, the generic pool and the pools of what the user is doing; a whole moment
// for a kind of activity (a reaction, a status, a line and how long it holds); and a moment
// played at once on request. Main thread.
class CompanionPresenceMoments : public QObject, public CompanionContextualMoments
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    // Presence lines longer than this (in characters) are left out.
    static constexpr qsizetype presenceLineMaximumLength = 88;
    // A context shift this recent (seconds, exclusive) adds the switch lines.
    static constexpr double recentShiftSeconds = 90;
    static constexpr double playfulHoldSeconds = 3.4;

    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        // The companion's name in the lines.
        const DesktopChatModel& chat;
        const CompanionAnimationResolution& resolution;
        CompanionAnimationParts& animation;
        DesktopResponseController& responses;
        RandomSource& random;
        // The sign-in sheet a user who may not use the companion features meets instead.
        SettingsAccessGate& registration;
        // The user's current context the lines draw on.
        const DesktopAutonomy& autonomy;
        // The contexts remembered: the lines of the last one and of a recent switch.
        const DesktopContextMemory& contextMemory;
        // The placement, built after this (a relay it joins): a queued rest takes a proactive
        // moment's place.
        CompanionRestInterruption& restInterruption;
    };

    explicit CompanionPresenceMoments(Parts parts, QObject* parent = nullptr);
    ~CompanionPresenceMoments() override;

    // Every line a presence message is drawn from now, trimmed and at most 88 characters long.
    QStringList desktopPresenceLines() const;
    std::optional<QString> randomDesktopPresenceMessage() const;
    // None for an unknown context.
    std::optional<DesktopSemanticMoment> contextualDesktopMoment(CompanionContextCategory category) const;
    std::optional<QString> signatureDanceAnimationNameIfValid() const;
    // Plays a surprise, contextual, ambient or playful moment now; a resting companion stays
    // asleep, and a user without companion access is asked to create an account.
    Q_INVOKABLE void triggerProactiveMoment();

    // CompanionContextualMoments
    std::optional<CompanionAnimationPlayback>
    contextualDesktopMomentPlayback(CompanionContextCategory category) override;

private:
    CompanionAnimationPlayback contextualPlayback(CompanionContextCategory category) const;
    DesktopSemanticMoment playfulMoment() const;
    QString companionName() const;
    std::optional<QString> cueOfLastContext() const;
    CompanionContextCategory currentContextCategory() const;

    DesktopStageModel& m_stage;
    const DesktopAutonomy& m_autonomy;
    const CompanionSceneModel& m_scene;
    const DesktopChatModel& m_chat;
    const CompanionAnimationResolution& m_resolution;
    CompanionAnimationParts& m_animation;
    DesktopResponseController& m_responses;
    RandomSource& m_random;
    SettingsAccessGate& m_registration;
    const DesktopContextMemory& m_memory;
    CompanionRestInterruption& m_restInterruption;
};

} // namespace plumora
