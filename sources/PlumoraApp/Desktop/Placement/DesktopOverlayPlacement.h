#pragma once

#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"

#include <QPointF>
#include <QSizeF>

namespace plumora {

class DesktopAutonomyRequests;
class DesktopPresentationConditions;
class AppSettingsModel;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;
class NookPresentationModel;
class PlacementModel;
class RenderClock;

// Where the overlay window lies on a screen and whether it shows, as the shell asks it: the whole
// screen during moves and full-screen stages, the work area on the desktop, and a band hanging
// from the top of the screen in the notch. Also
// where the figure stands on the desktop stage right now. Every answer is computed afresh.
class DesktopOverlayPlacement final : public DesktopOverlayModel
{
public:
    // All outlive the part.
    struct Parts
    {
        DesktopStageModel& stage;
        // The overlay's frame clock, which a drag keeps running.
        RenderClock& renderClock;
        const PlacementModel& placement;
        const CompanionSceneModel& scene;
        NookPresentationModel& nook;
        // Whether the nook is switched on.
        const AppSettingsModel& settings;
        DesktopSettling& settling;
        // What hides, promotes or widens the overlay.
        const DesktopPresentationConditions& conditions;
        // The walkable platforms autonomy measures again.
        DesktopAutonomyRequests& autonomyRequests;
    };

    explicit DesktopOverlayPlacement(const Parts& parts);

    bool overlayShouldBeVisible() const override;
    bool browserAwarenessSuppressionIndicatorVisible() const override;
    bool companionPlacedInNotch() const override;
    std::optional<QString> desktopCurrentDisplay() const override;
    void setDesktopCurrentDisplay(const std::optional<QString>& screenName) override;
    void clearDesktopCrossDisplayTransit() override;
    QRectF overlayFrame(const ScreenInfo& screen) const override;
    void tearDownNookHover() override;
    void refreshWalkablePlatforms() override;
    DesktopOverlayInteractionState overlayInteractionState() const override;
    RenderClock* dragRenderClock() const override;

    // Top-left of the figure on the desktop stage (y down) at this instant.
    QPointF currentDesktopOrigin(const QSizeF& stageSize, const QSizeF& avatarSize) const;
    // A pack is selected and the companion may be drawn.
    bool activeCompanionCanRender() const;
    // What the desktop camera shows: its framing and review take clicks, a recording does not.
    void setDesktopCameraOverlayState(bool capturePresented, bool reviewOpen, bool recording);

private:
    // The whole screen while something covers all of it.
    bool coversWholeScreen() const;

    DesktopStageModel& m_stage;
    RenderClock& m_renderClock;
    const PlacementModel& m_placement;
    const CompanionSceneModel& m_scene;
    NookPresentationModel& m_nook;
    const AppSettingsModel& m_settings;
    DesktopSettling& m_settling;
    const DesktopPresentationConditions& m_conditions;
    DesktopAutonomyRequests& m_autonomyRequests;
    bool m_cameraCapturePresented = false;
    bool m_cameraReviewOpen = false;
    bool m_cameraRecording = false;
};

} // namespace plumora
