#pragma once

#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPattingDetector.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class CompanionConversationBeats;
class CompanionPlaybackModel;
class CompanionQuestKnock;
class CompanionSceneModel;
class CompanionStatsModel;
class DesktopChatModel;
class DesktopInteractionController;
class DesktopLocomotionController;
class DesktopOverlayPlacement;
class DesktopStageModel;
class PlacementModel;
class ProgressionDisplayModel;
class ProgressionModel;
class RandomSource;
class SpeechCaptureSession;
class SupabaseInteractionService;

// Petting the desktop companion with the pointer, without clicking: each cursor sample feeds the
// stroke detector; a recognised stroke plays the three petting clips with a line, a status and
// the day's count, counts the pet (locally at once, then as the backend answers), and keeps the
// figure held while the pointer stays busy on it. When the pointer stops or leaves, the outro
// plays and the companion returns to idle. Ten pets a day; after that it declines. Main thread.
class DesktopOrbitalPatting final : public QObject, public CompanionPettingPlayback
{
    Q_OBJECT

public:
    enum class PattingPhaseAnimation { phase1, phase2, phase3Loop, phase4 };
    enum class OrbitalPattingEndReason { released, interrupted };

    static constexpr int dailyPetLimit = 10;
    static constexpr double inactivityEndSeconds = 0.5;
    static constexpr double cooldownSeconds = 0.45;
    static constexpr double introToSustainSeconds = 0.4;
    static constexpr double keepAliveHoldSeconds = 0.9;
    static constexpr double limitNoticeRepeatSeconds = 4;
    static constexpr double limitNoticeHoldSeconds = 2.4;
    static constexpr double activitySweep = 0.05;

    struct Parts
    {
        Clock& clock;
        RandomSource& random;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        DesktopLocomotionController& locomotion;
        const DesktopOverlayPlacement& overlay;
        PlacementModel& placement;
        AppStatusModel& status;
        const DesktopChatModel& chat;
        CompanionStatsModel& stats;
        ProgressionDisplayModel& display;
        // Told when a pet begins; the day's knock may follow it.
        CompanionQuestKnock& questKnock;
        // A pat is a care action and counts for the day's missions.
        ProgressionModel& progression;
        // The visible figure within the avatar frame, from its drawn hit mask.
        const DesktopInteractionController& figure;
        // May be null: no conversation beats, no listening, no backend.
        const CompanionConversationBeats* conversation = nullptr;
        const SpeechCaptureSession* listening = nullptr;
        SupabaseInteractionService* interaction = nullptr;
    };
    explicit DesktopOrbitalPatting(Parts parts, QObject* parent = nullptr);
    ~DesktopOrbitalPatting() override;

    // One cursor sample: the pointer on the stage (none when there is no usable pointer), the
    // stage's and the figure's sizes.
    void updateDesktopOrbitalPatting(std::optional<QPointF> stagePoint, QSizeF stageSize, QSizeF avatarSize);

    DesktopPattingPhase desktopPattingPhase() const { return m_phase; }
    const std::optional<QDateTime>& desktopPattingPhaseChangedAt() const { return m_phaseChangedAt; }
    const DesktopOrbitalPattingDetector& detector() const { return m_detector; }

    // The pack's runtime clip for a petting phase; none when the pack or its scene lacks it.
    std::optional<QString> pattingPhaseAnimationName(PattingPhaseAnimation animation) const;
    // Developer action: the day's pet energy back, the total kept.
    void devResetPetEnergy();

    // CompanionPettingPlayback: any phase but idle, the outro included.
    bool pettingInProgress() const override;
    bool isCurrentPackPattingPhaseAnimation(const QString& animationName) const override;
    void hardCancelOrbitalPattingForExternalPlayback() override;

    // The lines.
    QString pettingIntroMessage(qint64 dailyPets);
    QString pettingStatusMessage(qint64 dailyPets) const;
    QString pettingClosingMessage();
    QString pettingDailyLimitMessage();
    static const QStringList& pettingIntroFallbackLines();
    static const QStringList& pettingClosingLines();
    static const QStringList& pettingDailyLimitLines();

private:
    // Intro or sustain: the pointer is petting now.
    bool pattingActive() const;
    bool blockedByFigureState() const;
    void beginOrbitalPatting(const QDateTime& at);
    void keepDesktopPattingAlive(const QDateTime& at);
    void endOrbitalPatting(OrbitalPattingEndReason reason);
    void resetOrbitalPattingDetectionState() { m_detector.reset(); }
    void setPhase(DesktopPattingPhase phase, const QDateTime& at);
    void extendHold(const QDateTime& until);
    void recordPetAtBackend();
    QString pick(const QStringList& lines);
    bool secondsPassed(const std::optional<QDateTime>& since, double seconds, const QDateTime& now) const;

    Parts m_parts;
    DesktopOrbitalPattingDetector m_detector;
    DesktopPattingPhase m_phase = DesktopPattingPhase::idle;
    std::optional<QDateTime> m_phaseChangedAt;
    std::optional<QDateTime> m_lastActivityAt;
    std::optional<QDateTime> m_limitNoticeAt;
    std::optional<QDateTime> m_cooldownUntil;
    // Last: destroyed first.
    SerialTask m_outroTask;
};

} // namespace plumora
