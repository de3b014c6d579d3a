#pragma once

#include "PlumoraApp/Social/Community/CommunityChatPorts.h"

namespace plumora {

class CompanionAnimationResolution;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechRecognizer;
class CompanionSpeechStateModel;
class DesktopChatModel;
class DesktopResponseController;
class DesktopStageModel;
class PlacementModel;

// The companion as the community chat's mentions see it: whether it is busy (a move, a queued
// rest, a pending reply, listening, held or flying, or speaking), where it lives, and the desktop
// mention as a chat bubble with the listening reaction. It stays one class because each of
// those facts has a different owner and the busy rule reads them together. Main thread.
class CommunityMentionPresenter final : public CommunityChatCompanion
{
public:
    // The parts a mention reads the companion's activity from, and says it through; all outlive
    // the presenter.
    struct Parts
    {
        CompanionSceneModel& scene;
        PlacementModel& placement;
        DesktopChatModel& desktopChat;
        DesktopStageModel& stage;
        CompanionSpeechStateModel& speech;
        // Absent without audio or recognition.
        CompanionSpeechPlaybackController* speechPlayback = nullptr;
        CompanionSpeechRecognizer* recognizer = nullptr;
        DesktopResponseController& responses;
        CompanionAnimationResolution& animations;
    };

    explicit CommunityMentionPresenter(const Parts& parts) : m_parts(parts) {}

    QString companionName() const override;
    CommunityChatCompanionActivity companionActivity() const override;
    bool companionLivesOnDesktop() const override;
    void presentDesktopMention(const QString& phrase, const QString& status, double holdSeconds) override;

private:
    Parts m_parts;
};

} // namespace plumora
