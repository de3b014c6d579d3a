#include "PlumoraApp/Desktop/Responses/CompanionScreensaverRest.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"

#include <QUuid>

namespace plumora {

CompanionScreensaverRest::CompanionScreensaverRest(CompanionRestController& rest, CompanionSceneModel& scene,
                                                   Clock& clock, ScreenInactivityMonitor* monitor,
                                                   QObject* parent)
    : QObject(parent), m_rest(rest), m_scene(scene), m_clock(clock)
{
    if (monitor)
        connect(monitor, &ScreenInactivityMonitor::inactiveChanged, this,
                &CompanionScreensaverRest::screenInactivityChanged);
}

void CompanionScreensaverRest::screenInactivityChanged(bool inactive)
{
    const bool restQueued = m_scene.state().queuedReminder.has_value();
    if (inactive) {
        if (restQueued || !m_scene.selectedPack())
            return;
        const ReminderItem reminder{QUuid::createUuid(), QStringLiteral("Screensaver"), std::nullopt,
                                    m_clock.now()};
        m_scene.updateState([&reminder](CompanionRuntimeState& state) { state.queuedReminder = reminder; });
        m_rest.setQueuedRestMode(CompanionQueuedRestMode::screensaver);
        m_rest.enterScheduledRestMode(reminder);
        return;
    }
    if (restQueued && m_rest.queuedRestMode() == CompanionQueuedRestMode::screensaver)
        m_rest.wakeFromQueuedReminder();
}

} // namespace plumora
