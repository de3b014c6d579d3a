#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class AppStatusModel;
class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopFigureSettling;
class DesktopStageModel;
class PlacementModel;
class TalkativenessModel;

// The figure's turn to face the other way: the turn clip, the flip halfway through (or at the end
// when the clip flips the figure itself), and the time the new direction stays committed, longer
// the quieter the companion. Main thread.
class DesktopFacingTurn : public QObject
{
    Q_OBJECT

public:
    // All outlive the turn.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        // The companion's name in the developer turn's notice.
        const PlacementModel& placement;
        AppStatusModel& status;
        // The conversation composite a new base clip refreshes.
        CompanionConversationComposite& conversationComposite;
        DesktopFigureSettling& settling;
        // How long a new direction stays committed.
        const TalkativenessModel& talkativeness;
    };

    // Turn timing: the shortest turn, the caps on its length, and the clip length without a scene.
    static constexpr double turnClipDurationWithoutScene = 0.48;
    static constexpr double turnCapWhenClipFlips = 1.6;
    static constexpr double turnCapOtherwise = 0.9;
    static constexpr double shortestTurn = 0.34;
    static constexpr double shortestTurnSecondHalf = 0.08;

    explicit DesktopFacingTurn(const Parts& parts, QObject* parent = nullptr);

    // Plays the turn clip and faces `facing`; false when cut short.
    QCoro::Task<bool> performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                         std::uint64_t sequenceID);
    // A clip with "turn" in its name that keys the root or control bone flips the figure itself.
    bool turnAnimationOwnsFacingFlip(const std::optional<QString>& animationName) const;
    // Developer action: turns the figure around.
    void devTriggerDesktopTurn();
    const std::optional<QDateTime>& desktopLastDirectionChangeAt() const { return m_lastDirectionChangeAt; }
    const std::optional<QDateTime>& desktopDirectionCommitUntil() const { return m_directionCommitUntil; }
    // Seconds a new direction stays committed at a talkativeness level (0...4).
    static double directionCommitSeconds(int talkativenessLevel);

private:
    Parts m_parts;
    std::optional<QDateTime> m_lastDirectionChangeAt;
    std::optional<QDateTime> m_directionCommitUntil;
};

} // namespace plumora
