#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageContent.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

constexpr double kScaleChangeHoldSeconds = 1.6;
// Above this the companion counts as bigger than its default size.
constexpr double kDefaultSizeCeiling = 1.55;

double packDisplayFactor(const CompanionPack* pack)
{
    return pack && pack->display() ? pack->display()->desktopSizeFactor() : 1.0;
}

} // namespace

double PlacementModel::effectiveDesktopCompanionScale() const
{
    return m_stage.desktopCompanionScale() * packDisplayFactor(m_scene.selectedPack());
}

QSizeF PlacementModel::desktopAvatarSize(const CompanionPack* pack) const
{
    return DesktopStageContent::avatarSize(m_stage.desktopCompanionScale(), packDisplayFactor(pack));
}

void PlacementModel::setDesktopScale(double scale, bool keepDesktopControlsVisible)
{
    const QString name = companionName();
    if (!m_stage.companionFeaturesUnlocked()) {
        m_registration.presentRegistrationSheet(QStringLiteral("Create an account to resize ") + name +
                                                QStringLiteral("."));
        return;
    }
    if (interruptReminderSleepIfNeeded(false))
        return;
    const double clamped = std::clamp(scale, minimumDesktopScale, maximumDesktopScale);
    const double previous = m_stage.desktopCompanionScale();
    if (std::abs(clamped - previous) <= scaleChangeThreshold)
        return;

    // The stored value changes at once; the views follow it with the scale spring.
    m_stage.setDesktopCompanionScale(clamped);
    m_status.setStatusMessage(name + (clamped > kDefaultSizeCeiling
                                          ? QStringLiteral(" is taking up more space")
                                          : QStringLiteral(" is back to the default size")));
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    m_settling.restoreDesktopIdlePose(false, false);
    m_stage.setDesktopPresenceMessage(clamped > previous ? QStringLiteral("A little bigger.")
                                                         : QStringLiteral("A little smaller."));
    m_stage.setDesktopInteractionHoldUntil(
        m_stage.clock().now().addMSecs(qint64(kScaleChangeHoldSeconds * 1000)));
    if (keepDesktopControlsVisible) {
        m_stage.setDesktopActionMenuVisible(true);
        m_chat.setDesktopChatExpanded(false);
    }
}

} // namespace plumora
