#pragma once

#include "PlumoraApp/Creator/CreatorStudioValues.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"

#include <QObject>
#include <QString>

namespace plumora {

class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionSpeechController;
class CreatorTrigger;
class DesktopChatModel;
class DesktopChatTurnController;
class DoomscrollSwarmSession;
class DoruCallSession;
class DoruGlitchSession;
class DoruJobChaseSession;
class DoruPeekSession;
class MenuRoutingModel;
class PlacementModel;
struct CreatorFigure;

// The creator studio's operations outside the desktop routines: the tear-down when the studio
// stops being available, a typed line spoken as the companion on the desktop, and the gags
// started on demand. They keep no state of their own. Main thread.
class CreatorStudioOperations : public QObject
{
    Q_OBJECT

public:
    static constexpr double lineHoldSeconds = 8;
    static constexpr double lineArchiveSeconds = 5;

    // All outlive the operations.
    struct Parts
    {
        const CreatorFigure& figure;
        CreatorTrigger& trigger;
        MenuRoutingModel& menu;
        // Ends a rest for a queued reminder before a line.
        PlacementModel& placement;
        const DesktopChatModel& chat;
        DesktopChatTurnController& chatTurn;
        CompanionSpeechController& speech;
        CompanionConversationBeats& conversation;
        CompanionAnimationResolution& resolution;
        // The gags' sessions, each deciding on its own whether it can perform.
        DoruCallSession& doruCall;
        DoruPeekSession& doruPeek;
        DoruGlitchSession& doruGlitch;
        DoruJobChaseSession& doruJobChase;
        DoomscrollSwarmSession& doomscrollSwarm;
    };
    explicit CreatorStudioOperations(const Parts& parts, QObject* parent = nullptr);
    ~CreatorStudioOperations() override;

    // Stops what runs and leaves the creator tab when the studio is no longer available.
    void tearDownCreatorStudioIfUnavailable();
    // Shows and speaks the trimmed line over the figure, then lets it go without keeping it in
    // the chat's transcript; a blank line does nothing.
    void creatorSpeakLine(const QString& line);
    // Starts the gag's performance now, as a developer start; its owner declines what it cannot do.
    void creatorTriggerGag(CreatorGagEvent gag);

private:
    Parts m_parts;
};

} // namespace plumora
