#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/DesktopSemanticMoment.h"
#include "PlumoraApp/Rendering/SceneValues.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchStageValues.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace plumora {

class NativeSpineScene;

// A walk off one display and onto another. The displays' facts are copied when the walk
// starts, so the transit never holds a screen the system may take away.
struct CrossDisplayTransit
{
    ScreenInfo sourceScreen;
    ScreenInfo targetScreen;
    DesktopCompanionFacing exitDirection = DesktopCompanionFacing::right;
    double entryProgress = 0;
};

// The notch figure frozen as the companion leaves the notch, so the dashboard can draw its
// exit through the portal while the live state has moved to the desktop.
struct NotchPortalSnapshot
{
    std::shared_ptr<NativeSpineScene> scene;
    std::optional<QString> animationName;
    bool animationLoops = true;
    std::optional<NativeSpinePlayback> playback;
    QImage previewImage;
    // No scene load was pending, so a missing scene may show the picture instead.
    bool allowsMissingSceneFallback = false;
    // The pack's preview symbol, "sparkles" without a pack.
    QString symbolName;
    NotchPresenceState presenceState = NotchPresenceState::crown;
    std::optional<QString> message;
    NotchShoulder shoulder = NotchShoulder::left;
    QDateTime transitionStartedAt;
    bool isSleeping = false;
    NotchCompanionFraming framing;
};

} // namespace plumora
