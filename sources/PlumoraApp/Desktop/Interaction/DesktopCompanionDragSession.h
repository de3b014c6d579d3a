#pragma once

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionRestInterruption;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopGagBracket;
class DesktopLandingController;
class DesktopLocomotionController;
class DesktopPickupHold;
class DesktopSnapPerchController;
class DesktopSnapPreview;
class DesktopSpatialCatalog;
class DesktopStageModel;
class PickupCommentarySession;
class PlacementModel;
class PostHogAnalyticsService;
class ProgressionModel;
class ScreenProvider;

// The parts a drag moves or asks; all outlive the session.
struct DesktopDragParts
{
    PlacementModel& placement;
    DesktopLocomotionController& locomotion;
    DesktopLandingController& landing;
    DesktopPickupHold& pickupHold;
    DesktopSnapPerchController& perch;
    DesktopSnapPreview& snapPreview;
    DesktopSpatialCatalog& catalog;
    DesktopGagBracket& gags;
    CompanionRestInterruption& reminderRest;
    // Counts each release of the dragged companion; null without analytics.
    PostHogAnalyticsService* analytics = nullptr;
    // Without the screens there is never another display: the stage ends hold the figure and a
    // push counts as edge pressure.
    const ScreenProvider* screens = nullptr;
};

// The user carrying the companion with the pointer: the pickup takes the figure out of whatever
// it was doing, every sample keeps the grabbed point under the pointer (and pushes the overlay
// to the next display past a stage end), and the release perches it on the previewed window,
// throws it, lets it fall or puts it down. Main thread.
class DesktopCompanionDragSession
{
public:
    // The grab point, in shares of the figure's size from its top-left corner.
    static constexpr double grabAnchorXShare = 0.5;
    static constexpr double grabAnchorYShare = 0.23;
    static constexpr double pickupHoldSeconds = 4;
    static constexpr double burstModeSettleSeconds = 0.08;
    static constexpr double displayChangeBand = 0.04;
    static constexpr double turnSpeed = 40;
    static constexpr double fallHorizontalFactor = 0.16;

    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        DesktopChatModel& chat;
        PickupCommentarySession& commentary;
        ProgressionModel& progression;
        DesktopDragParts drag;
    };

    explicit DesktopCompanionDragSession(Parts parts);
    ~DesktopCompanionDragSession();

    const DesktopDragParts& parts() const { return m_parts; }

    void beginDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                          const QSizeF& avatarSize);
    void updateDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                           const QSizeF& avatarSize);
    void endDesktopDrag(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                        const QSizeF& avatarSize);
    void cancelDesktopDrag(bool restoringIdlePose);

    const QPointF& desktopDragPointerOffset() const { return m_pointerOffset; }
    bool desktopDragPendingOffsetRecalc() const { return m_pendingOffsetRecalc; }
    // Changes when a drag begins, ends or is cancelled.
    std::uint64_t desktopDragEpoch() const { return m_epoch; }
    int desktopDragSnapSampleCounter() const { return m_snapSampleCounter; }
    const std::optional<DesktopCompanionFacing>& desktopRecentEdgePressure() const { return m_edgePressure; }
    const std::optional<QDateTime>& desktopRecentEdgePressureAt() const { return m_edgePressureAt; }

private:
    QPointF grabAnchor(const QSizeF& avatarSize) const;
    QPointF currentOrigin(const QSizeF& stageSize, const QSizeF& avatarSize) const;
    std::optional<QString> packID() const;
    void placeHeldFigure(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                         const QSizeF& avatarSize);
    bool commitPreviewedPerch();
    void recordDragPerchMissionEvents(const QString& committedPlatformID);
    void releaseIntoFlightOrDrop(const DesktopCompanionDragState& state, const QSizeF& stageSize,
                                 const QSizeF& avatarSize);
    void finishGesture();
    void clearEdgePressure();
    void publishPlace();
    // Moves the overlay onto the display beside the current one on `side`; false when there is
    // none.
    bool migrateOverlayToAdjacentDisplay(DesktopCompanionFacing side);

    Clock& m_clock;
    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    DesktopChatModel& m_chat;
    PickupCommentarySession& m_commentary;
    ProgressionModel& m_progression;
    DesktopDragParts m_parts;

    QPointF m_pointerOffset;
    bool m_pendingOffsetRecalc = false;
    std::uint64_t m_epoch = 0;
    int m_snapSampleCounter = 0;
    std::optional<DesktopCompanionFacing> m_edgePressure;
    std::optional<QDateTime> m_edgePressureAt;
    ClockTimer m_settleTimer;
};

} // namespace plumora
