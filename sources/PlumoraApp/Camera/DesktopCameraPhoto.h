#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AccessModel;
class AccountModel;
class Clock;
class DesktopCameraFraming;
class DesktopCameraReview;
class DesktopInteractionController;
class DesktopInteractionGuard;
class DesktopLocomotionController;
class PlumoraBrandAssets;
class PlumoraDesktopPhotoCapture;
class ProgressionModel;

// A photo of the screen with the companion on it: taken once the framing has left the screen,
// flashed white over the stage, and opened for review. Main thread.
class DesktopCameraPhoto : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The white flash over the stage after a photo, 0 to 1.
    Q_PROPERTY(double flashOpacity READ flashOpacity NOTIFY flashOpacityChanged)

public:
    struct Parts
    {
        Clock& clock;
        // The area photographed, the controls hidden meanwhile, the shared steps.
        DesktopCameraFraming& framing;
        // A photo taken opens here.
        DesktopCameraReview& review;
        AccessModel& access;
        AccountModel& account;
        DesktopInteractionGuard& guard;
        // The companion's name.
        DesktopInteractionController& interaction;
        DesktopLocomotionController& locomotion;
        ProgressionModel& progression;
        PlumoraDesktopPhotoCapture& photoCapture;
        // The mark drawn on photos, decoded at each photo; none read draws none.
        const PlumoraBrandAssets& brand;
    };

    static constexpr Duration flashFade = std::chrono::milliseconds(340);

    explicit DesktopCameraPhoto(Parts parts, QObject* parent = nullptr);

    // The white flash over the stage after a photo, 0 to 1.
    double flashOpacity() const { return m_flashOpacity; }

    // A photo of `cropRectInScreenPoints`, or of the whole screen without one, its brand mark
    // off the companion at `companionInScreenPoints`; a failure brings the framing back if it
    // showed and `reopenOverlayOnFailure`.
    QCoro::Task<> capture(TaskContext context, std::optional<QRectF> cropRectInScreenPoints,
                          bool reopenOverlayOnFailure,
                          std::optional<QRectF> companionInScreenPoints = std::nullopt);

Q_SIGNALS:
    void flashOpacityChanged();

private:
    void setFlashOpacity(double value);
    void flash();

    Parts m_parts;
    double m_flashOpacity = 0;
    TaskHandle m_flashTask;
};

} // namespace plumora
