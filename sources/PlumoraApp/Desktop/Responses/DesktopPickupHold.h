#pragma once

#include "PlumoraApp/Desktop/Responses/DesktopThrowClips.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class AccessibilitySettings;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionRestTransitions;
class CompanionSceneModel;
class DesktopStageModel;
struct CompanionPickupVariantManifest;

// The pack's left and right swing clips while the companion is held.
struct DesktopPickupDirectionalClips
{
    QString left;
    QString right;

    bool operator==(const DesktopPickupDirectionalClips&) const = default;
};

// The companion held up by the user: the lift and hold clips, a swing to the side the pointer
// moves fast enough toward, and the clip that opens a throw. The drag itself belongs to the
// interaction part, which calls these in order: start, the two updates per sample, end. Also
// the sad expression the figure shows while it hangs from the pointer, and the drag bookkeeping
// that expression reads (a new hold is a new drag). Main thread.
class DesktopPickupHold : public QObject, public DesktopThrowClips
{
    Q_OBJECT

public:
    // Pointer speeds at or below this (points per second) swing nothing.
    static constexpr double swingVelocityThreshold = 90;
    // A swing clip's length when no scene is loaded.
    static constexpr double swingSecondsWithoutScene = 0.6;
    // How long the held sad expression stays over the figure.
    static constexpr double heldSadSeconds = 3.0;

    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const CompanionAnimationResolution& resolution;
        // A pickup cuts the rest's sleep transition short.
        CompanionRestTransitions& rest;
        // Null: motion is never reduced.
        const AccessibilitySettings* accessibility = nullptr;
    };

    explicit DesktopPickupHold(Parts parts, QObject* parent = nullptr);
    ~DesktopPickupHold() override;

    void startPickupHoldAnimation();
    // Velocities are the pointer's horizontal speed in points per second.
    void updatePickupHoldDirection(double velocityX);
    void updatePickupMoveAnimation(double velocityX);
    void endPickupHoldDirection();
    // While the figure is dragged (and motion is not reduced), lays the pack's sad expression
    // over what it plays, and takes it off again after three seconds unless the drag ended, a
    // new drag began or a later hold replaced this one.
    void playHeldSadExpressionIfAvailable();

    // Both clips of the first pickup variant, when the loaded scene has both.
    std::optional<DesktopPickupDirectionalClips> resolvedPickupDirectionalClips() const;
    std::optional<QString> resolvedPickupMoveClip() const;
    // The clip that opens a throw: the pack's fall phase one, else the first interaction clip of
    // that name, else its fall clip, else a falling or airborne clip by role.
    std::optional<QString> pickupThrowLaunchAnimationName() const override;
    // The clip a throw glides with (see pickupThrowGlideAnimationName in PickupThrowGlide.h).
    std::optional<QString> pickupThrowGlideAnimationName() const override;

    DesktopPickupHoldDirection desktopPickupHoldDirection() const { return m_direction; }
    const std::optional<DesktopPickupDirectionalClips>& desktopPickupDirectionalClips() const
    {
        return m_directionalClips;
    }
    const std::optional<QString>& desktopPickupMoveClip() const { return m_moveClip; }
    // None stands for the distant past.
    const std::optional<QDateTime>& desktopPickupHoldSwingEndsAt() const { return m_swingEndsAt; }

    // The drag bookkeeping of the held sad expression: the epoch changes with every new drag.
    std::uint64_t desktopDragEpoch() const { return m_dragEpoch; }
    std::optional<QDateTime> desktopPickupReactionHoldUntil() const { return m_reactionHoldUntil; }
    void setDesktopPickupReactionHoldUntil(const QDateTime& until) { m_reactionHoldUntil = until; }

private:
    const CompanionPickupVariantManifest* firstPickupVariant() const;
    // The side a sample asks for; none inside the threshold.
    static std::optional<DesktopPickupHoldDirection> wantedSide(double velocityX);
    // Plays `clip` once back into the hold loop unless the same side still swings.
    void swing(DesktopPickupHoldDirection side, const QString& clip);
    bool swingsSuppressed() const;
    // Puts the base track back without the overlay; the base keeps running.
    void removeHeldSadOverlay(const QDateTime& holdUntil, std::uint64_t dragEpoch);

    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    const CompanionAnimationResolution& m_resolution;
    CompanionRestTransitions& m_rest;
    const AccessibilitySettings* m_accessibility;

    DesktopPickupHoldDirection m_direction = DesktopPickupHoldDirection::neutral;
    std::optional<DesktopPickupDirectionalClips> m_directionalClips;
    std::optional<QString> m_moveClip;
    std::optional<QDateTime> m_swingEndsAt;
    std::optional<QDateTime> m_reactionHoldUntil;
    std::uint64_t m_dragEpoch = 0;
};

} // namespace plumora
