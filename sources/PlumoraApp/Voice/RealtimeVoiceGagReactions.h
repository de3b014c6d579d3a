#pragma once

#include <QObject>

namespace plumora {

class BrainrotMusicSession;
class CompanionSceneModel;
class DesktopLocomotionController;
class DesktopStageModel;
class DoomscrollSwarmSession;
class DoruCallSession;
class RealtimeVoiceController;
struct RealtimeVoiceSessionEvent;

// What a voice conversation does to the desktop gags. One that starts hangs up Doru's phone call
// (bringing back the idle pose) and ends a doomscroll swarm or the watch for one; what the user
// says in it may start the party music, as typing does; its end stops the music and, when the
// dance was on the desktop floor, brings back the idle pose.
class RealtimeVoiceGagReactions : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        RealtimeVoiceController& voice;
        DoruCallSession& doruCall;
        DoomscrollSwarmSession& doomscrollSwarm;
        BrainrotMusicSession& brainrotMusic;
        const CompanionSceneModel& companionScene;
        const DesktopStageModel& desktopStage;
        DesktopLocomotionController& locomotion;
    };

    explicit RealtimeVoiceGagReactions(const Parts& parts, QObject* parent = nullptr);

    void followConversationActivity();
    void noteSessionEvent(const RealtimeVoiceSessionEvent& event);

private:
    void hangUpTheCall();
    void stopTheMusicAfterTheConversation();

    Parts m_parts;
};

} // namespace plumora
