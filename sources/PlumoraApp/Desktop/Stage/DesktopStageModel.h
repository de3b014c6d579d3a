#pragma once

#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopCursorAttentionPose.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"
#include "PlumoraCore/Stage/WalkablePlatform.h"

#include <QDateTime>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class AppSettingsModel;
class BootstrapCompanionAccess;
class Clock;
class CompanionSceneModel;
class DesktopCompanionPositionModel;
class DesktopCompanionRenderPlaybackState;
class RenderClock;
class OverlayHost;

// The companion's place and motion on the desktop stage, as locomotion, interaction and
// autonomy write it and the stage views read it, with the marks that coordinate the model's
// reactions with autonomy: the motion sequence every new motion or reaction takes over, until
// when autonomy is held, and when the running reaction animation may end.
class DesktopStageModel : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h")
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Progress along the stage floor, 0 at the left end, 1 at the right end.
    Q_PROPERTY(double companionProgress READ desktopCompanionProgress NOTIFY desktopCompanionProgressChanged)
    // Height above the stage floor, in points.
    Q_PROPERTY(double companionLift READ desktopCompanionLift NOTIFY desktopCompanionLiftChanged)
    // Drawing scale of the companion on the desktop.
    Q_PROPERTY(double companionScale READ desktopCompanionScale NOTIFY desktopCompanionScaleChanged)
    // The figure faces right (else left).
    Q_PROPERTY(bool facingRight READ facingRight NOTIFY desktopCompanionFacingChanged)
    // The radial action menu around the companion is shown.
    Q_PROPERTY(bool actionMenuVisible READ desktopActionMenuVisible WRITE setDesktopActionMenuVisible NOTIFY
                   desktopActionMenuVisibleChanged)
    // Text of the presence bubble over the companion; empty when there is none.
    Q_PROPERTY(QString presenceMessage READ presenceMessageText NOTIFY desktopPresenceMessageChanged)
    Q_PROPERTY(bool isWalking READ desktopIsWalking NOTIFY desktopIsWalkingChanged)
    Q_PROPERTY(bool isTurning READ desktopIsTurning NOTIFY desktopIsTurningChanged)
    Q_PROPERTY(bool isDragging READ desktopIsDragging NOTIFY desktopIsDraggingChanged)
    // In the air after a throw, drop or jump.
    Q_PROPERTY(bool isAirborne READ desktopIsAirborne NOTIFY desktopIsAirborneChanged)
    // The render position the stage views draw from.
    Q_PROPERTY(plumora::DesktopCompanionPositionModel* position READ positionModel CONSTANT)
    // What the figure plays, as the stage views draw it.
    Q_PROPERTY(plumora::DesktopCompanionRenderPlaybackState* renderPlayback READ renderPlayback CONSTANT)

public:
    static constexpr double initialScale = 1.5;

    // All outlive the part.
    struct Parts
    {
        Clock& clock;
        // The desktop overlay window the stage's parts drive (the relay the shell's overlay joins).
        OverlayHost& overlay;
        // The quests availability; null: none.
        const AppSettingsModel* settings = nullptr;
        // Whether the companion features are unlocked; null: unlocked.
        const BootstrapCompanionAccess* access = nullptr;
    };

    explicit DesktopStageModel(const Parts& parts, QObject* parent = nullptr);
    ~DesktopStageModel() override;

    Clock& clock() const { return m_clock; }
    // The desktop overlay window; it does nothing while no shell's overlay has joined.
    OverlayHost& overlayHost() const { return m_overlay; }
    const AppSettingsModel* settings() const { return m_settings; }
    const BootstrapCompanionAccess* access() const { return m_access; }

    // Every assignment publishes (a flight writes them every frame); the render position
    // follows, publishing only real changes.
    double desktopCompanionProgress() const { return m_progress; }
    void setDesktopCompanionProgress(double progress);
    double desktopCompanionLift() const { return m_lift; }
    void setDesktopCompanionLift(double lift);
    // A flight's frame: progress and lift together, each published, the place once.
    void setDesktopCompanionPlace(double progress, double lift);
    // Every assignment publishes, the same facing too; the render position follows.
    DesktopCompanionFacing desktopCompanionFacing() const { return m_facing; }
    void setDesktopCompanionFacing(DesktopCompanionFacing facing);
    bool facingRight() const { return m_facing == DesktopCompanionFacing::right; }
    double desktopCompanionScale() const { return m_scale; }
    void setDesktopCompanionScale(double scale);

    // Showing the menu (hidden before) counts as the user finding it, for the quests.
    bool desktopActionMenuVisible() const { return m_actionMenuVisible; }
    void setDesktopActionMenuVisible(bool visible);
    const std::optional<QString>& desktopPresenceMessage() const { return m_presenceMessage; }
    void setDesktopPresenceMessage(const std::optional<QString>& message);
    QString presenceMessageText() const { return m_presenceMessage.value_or(QString()); }

    bool desktopIsWalking() const { return m_isWalking; }
    void setDesktopIsWalking(bool walking);
    bool desktopIsTurning() const { return m_isTurning; }
    void setDesktopIsTurning(bool turning);
    bool desktopIsDragging() const { return m_isDragging; }
    void setDesktopIsDragging(bool dragging);
    bool desktopIsAirborne() const { return m_isAirborne; }
    void setDesktopIsAirborne(bool airborne);
    // Surfaces the figure may stand on: window top edges.
    const std::vector<WalkablePlatform>& desktopWalkablePlatforms() const { return m_walkablePlatforms; }
    void setDesktopWalkablePlatforms(std::vector<WalkablePlatform> platforms);
    // The platform highlighted as the snap target during a drag.
    const std::optional<QString>& desktopActiveSnapPreviewPlatformID() const
    {
        return m_snapPreviewPlatformID;
    }
    void setDesktopActiveSnapPreviewPlatformID(const std::optional<QString>& id);
    // The platform (window edge or interface element) the figure is perched on.
    const std::optional<QString>& desktopActivePerchPlatformID() const { return m_perchPlatformID; }
    void setDesktopActivePerchPlatformID(const std::optional<QString>& id);
    // Developer switch for the render clock's power saving.
    bool desktopRenderClockPowerSavingEnabled() const { return m_renderClockPowerSaving; }
    void setDesktopRenderClockPowerSavingEnabled(bool enabled);

    // The stage's render clock, which the shell starts on the overlay window; null until the hub
    // hands it in.

    DesktopCompanionPositionModel* positionModel() const { return m_position; }

    // The scene whose figure stands on the stage: its feet decide how far the figure's frame
    // sits below the ground. It outlives the stage model.
    void measureFeetOf(const CompanionSceneModel& scene);
    // How far a figure frame of `avatarSize` of `packID` sits below the surface it stands on:
    // measured from the loaded scene of that pack, else the pack's fixed offset.
    double figureFloorOffset(const std::optional<QString>& packID, const QSizeF& avatarSize) const;
    // Where the figure of the pack on stage stands drawn in its frame of `avatarSize` (top-left
    // origin); none for another pack or before its scene is measured.
    std::optional<QRectF> figureRestingRect(const std::optional<QString>& packID,
                                            const QSizeF& avatarSize) const;
    DesktopCompanionRenderPlaybackState* renderPlayback() const { return m_renderPlayback; }

    // The timed move in progress; none while the figure stands. Walks and scripted movers install
    // it, holds and settles end it.
    const std::optional<DesktopMotionSegment>& desktopMotionSegment() const { return m_segment; }
    void setDesktopMotionSegment(const std::optional<DesktopMotionSegment>& segment) { m_segment = segment; }
    // The figure's progress at `at`: the running move's eased place, else the stored progress.
    double currentDesktopProgress(const QDateTime& at) const;
    // Accelerates over the first 15 % of the time, runs evenly, decelerates over the last 15 %.
    static double trapezoidalEase(double fraction);
    // Whether the user may use the companion features (unlocked while nobody says otherwise).
    bool companionFeaturesUnlocked() const;

    // Working marks, not observed.

    // Every new desktop motion or reaction takes the next sequence; a flight or motion of an
    // older one delivers nothing.
    std::uint64_t desktopMotionSequenceID() const { return m_motionSequenceID; }
    std::uint64_t beginDesktopMotionSequence() { return ++m_motionSequenceID; }
    // Autonomy starts nothing before this; none for the distant past.
    const std::optional<QDateTime>& desktopInteractionHoldUntil() const { return m_interactionHoldUntil; }
    void setDesktopInteractionHoldUntil(const std::optional<QDateTime>& until)
    {
        m_interactionHoldUntil = until;
    }
    // When the running reaction animation may end; none when no reaction runs.
    const std::optional<QDateTime>& desktopResponseAnimationExpiresAt() const { return m_responseExpiresAt; }
    void setDesktopResponseAnimationExpiresAt(const std::optional<QDateTime>& at)
    {
        if (at == m_responseExpiresAt)
            return;
        m_responseExpiresAt = at;
        Q_EMIT desktopResponseAnimationExpiresAtChanged();
    }
    // A full-body idle is to be restored after the current pose (after waking, the second).
    bool desktopPendingFullBodyIdleRecovery() const { return m_pendingFullBodyIdleRecovery; }
    void setDesktopPendingFullBodyIdleRecovery(bool pending) { m_pendingFullBodyIdleRecovery = pending; }
    bool desktopPendingWakeFullBodyIdleRecovery() const { return m_pendingWakeFullBodyIdleRecovery; }
    void setDesktopPendingWakeFullBodyIdleRecovery(bool pending)
    {
        m_pendingWakeFullBodyIdleRecovery = pending;
    }

    // The pose held toward the pointer, the one waiting to be applied, and when it was staged.
    const std::optional<DesktopCursorAttentionPose>& desktopCursorAttentionPose() const
    {
        return m_attentionPose;
    }
    void setDesktopCursorAttentionPose(std::optional<DesktopCursorAttentionPose> pose)
    {
        m_attentionPose = pose;
    }
    const std::optional<DesktopCursorAttentionPose>& desktopCursorAttentionStagedPose() const
    {
        return m_attentionStagedPose;
    }
    const std::optional<QDateTime>& desktopCursorAttentionStagedAt() const { return m_attentionStagedAt; }
    void stageDesktopCursorAttentionPose(DesktopCursorAttentionPose pose, const QDateTime& at);
    // The companion stops looking at the pointer: no pose, none staged.
    void clearCursorAttention();

    // The screen (`ScreenInfo::name`) the stage is on, once one was chosen.
    const std::optional<QString>& desktopCurrentDisplay() const { return m_currentDisplay; }
    void setDesktopCurrentDisplay(const std::optional<QString>& screenName) { m_currentDisplay = screenName; }

Q_SIGNALS:
    // The figure's floor offset may have changed (a scene loaded or went).
    void figureFloorChanged();
    void desktopCompanionProgressChanged();
    void desktopCompanionLiftChanged();
    // Once per write of progress, lift or both: what lays out around the figure's place.
    void desktopCompanionPlaceChanged();
    void desktopCompanionFacingChanged();
    void desktopCompanionScaleChanged();
    void desktopActionMenuVisibleChanged();
    void desktopPresenceMessageChanged();
    void desktopIsWalkingChanged();
    void desktopIsTurningChanged();
    void desktopIsDraggingChanged();
    void desktopIsAirborneChanged();
    void desktopWalkablePlatformsChanged();
    void desktopActiveSnapPreviewPlatformIDChanged();
    void desktopActivePerchPlatformIDChanged();
    void desktopRenderClockPowerSavingEnabledChanged();
    void desktopResponseAnimationExpiresAtChanged();

private:
    Clock& m_clock;
    OverlayHost& m_overlay;
    const AppSettingsModel* const m_settings;
    const BootstrapCompanionAccess* const m_access;
    std::optional<DesktopMotionSegment> m_segment;
    DesktopCompanionPositionModel* const m_position;
    DesktopCompanionRenderPlaybackState* const m_renderPlayback;
    const CompanionSceneModel* m_feetScene = nullptr;

    double m_progress;
    double m_lift = 0;
    DesktopCompanionFacing m_facing = DesktopCompanionFacing::right;
    double m_scale = initialScale;
    bool m_actionMenuVisible = false;
    std::optional<QString> m_presenceMessage;
    bool m_isWalking = false;
    bool m_isTurning = false;
    bool m_isDragging = false;
    bool m_isAirborne = false;
    std::vector<WalkablePlatform> m_walkablePlatforms;
    std::optional<QString> m_snapPreviewPlatformID;
    std::optional<QString> m_perchPlatformID;
    bool m_renderClockPowerSaving = false;

    std::uint64_t m_motionSequenceID = 0;
    std::optional<QDateTime> m_interactionHoldUntil;
    std::optional<QDateTime> m_responseExpiresAt;
    bool m_pendingFullBodyIdleRecovery = false;
    bool m_pendingWakeFullBodyIdleRecovery = false;
    std::optional<DesktopCursorAttentionPose> m_attentionPose;
    std::optional<DesktopCursorAttentionPose> m_attentionStagedPose;
    std::optional<QDateTime> m_attentionStagedAt;
    std::optional<QString> m_currentDisplay;
};

} // namespace plumora
