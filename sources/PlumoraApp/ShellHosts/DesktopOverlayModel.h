#pragma once

#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace plumora {

class RenderClock;

// What decides whether the overlay's empty parts let clicks through, read in one go.
struct DesktopOverlayInteractionState
{
    // The desktop camera's capture frame is open.
    bool cameraCapturePresented = false;
    // A capture review is open.
    bool cameraReviewOpen = false;
    // A desktop video recording runs.
    bool cameraRecording = false;
    // The reward reveal is in any phase but idle (its last phase included).
    bool rewardRevealActive = false;
    // The nook is being edited.
    bool nookEditingEnabled = false;
    // How far the nook is expanded, 0 to 1.
    double nookExpansionProgress = 0;
    // The companion selector island is up: the overlay takes the keyboard for its keys.
    bool companionSelectorPromoted = false;

    bool operator==(const DesktopOverlayInteractionState&) const = default;
};

// The model's side of the desktop overlay: the state that decides where the overlay goes, when
// it shows and when it catches clicks, and the steps the shell asks of the model's parts when
// it moves. The model implements it.
class DesktopOverlayModel
{
public:
    virtual ~DesktopOverlayModel();

    // The overlay shows while either holds.
    virtual bool overlayShouldBeVisible() const = 0;
    virtual bool browserAwarenessSuppressionIndicatorVisible() const = 0;

    // Whether the companion sits in the notch area rather than on the desktop.
    virtual bool companionPlacedInNotch() const = 0;

    // The screen (`ScreenInfo::name`) the desktop stage is on, if one was chosen.
    virtual std::optional<QString> desktopCurrentDisplay() const = 0;
    virtual void setDesktopCurrentDisplay(const std::optional<QString>& screenName) = 0;
    // Ends a walk between displays that was in progress.
    virtual void clearDesktopCrossDisplayTransit() = 0;

    // The frame the overlay takes on `screen`, in Qt's global coordinates.
    virtual QRectF overlayFrame(const ScreenInfo& screen) const = 0;

    // Steps run when the overlay is rebuilt or moved.
    virtual void tearDownNookHover() = 0;
    virtual void refreshWalkablePlatforms() = 0;

    virtual DesktopOverlayInteractionState overlayInteractionState() const = 0;

    // The desktop stage's render clock, once the model made it.
    virtual RenderClock* dragRenderClock() const = 0;
};

} // namespace plumora
