#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionConversationComposite;
class DesktopPresentationConditions;
class DesktopAutonomy;
class AppStatusModel;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopSettling;
class DesktopStageModel;
class DesktopThoughtSpeaker;

// The common way to make the companion react on the desktop for a moment: a playback, a status
// line and a presence line, autonomy held for long enough, and a record of when the reaction may
// be ended. Also hands presence lines to speech as desktop thoughts; a newer thought makes an
// older one that has not been spoken yet stale.
class DesktopResponseController : public QObject, public CompanionThoughtSpeechGeneration
{
    Q_OBJECT

public:
    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        // The composer a reaction may close.
        DesktopChatModel& chat;
        CompanionPlaybackModel& playback;
        AppStatusModel& status;
        // The conversation composite a finished reaction refreshes.
        CompanionConversationComposite& conversationComposite;
        // Holds the figure for a reaction and restores its idle pose after one.
        DesktopSettling& settling;
        // Mouths the queued thoughts.
        DesktopThoughtSpeaker& thoughts;
        // The quiet perch playback a finished reaction returns to.
        const DesktopAutonomy& autonomy;
        // Browser content that hides the companion silences its thoughts.
        const DesktopPresentationConditions& conditions;
    };

    explicit DesktopResponseController(Parts parts, QObject* parent = nullptr);
    ~DesktopResponseController() override;

    void triggerDesktopResponse(const CompanionAnimationPlayback& playback, const QString& status,
                                const std::optional<QString>& presenceMessage, double holdSeconds,
                                bool dismissMenu);
    // Ends a reaction whose time is up once the companion is at rest; safe to call at any time.
    void finishDesktopResponseIfNeeded();
    // Speaks `line` as a desktop thought later, unless browser content hides the companion or the
    // line is blank.
    void queueDesktopThoughtSpeechIfAvailable(const std::optional<QString>& line,
                                              bool marksAmbientSpeechCooldownOnPlaybackStart);

    // Thought requests taken so far; a request is current while this equals its own number.
    std::uint64_t desktopThoughtSpeechGeneration() const { return m_thoughtGeneration; }
    bool desktopThoughtSpeechIsCurrent(std::uint64_t requestGeneration) const override
    {
        return requestGeneration == m_thoughtGeneration;
    }
    // Makes every pending thought stale.
    void invalidateDesktopThoughtSpeech() override { ++m_thoughtGeneration; }

private:
    DesktopStageModel& m_stage;
    const DesktopAutonomy& m_autonomy;
    const DesktopPresentationConditions& m_conditions;
    CompanionSceneModel& m_scene;
    DesktopChatModel& m_chat;
    CompanionPlaybackModel& m_playback;
    AppStatusModel& m_status;
    CompanionConversationComposite& m_conversationComposite;
    DesktopSettling& m_settling;
    DesktopThoughtSpeaker& m_thoughts;
    std::uint64_t m_thoughtGeneration = 0;
};

} // namespace plumora
