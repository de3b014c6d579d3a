#include "PlumoraApp/Automation/DesktopAutomationScheduler.h"

#include "PlumoraApp/Automation/AutomationEnvironment.h"
#include "PlumoraApp/Automation/AutomationStatusFile.h"

#include <QFile>

namespace plumora {

namespace {
void append(const std::optional<QString>& statusFile, const QString& line)
{
    if (statusFile)
        appendAutomationStatus(line, *statusFile);
}
} // namespace

DesktopAutomationScheduler::DesktopAutomationScheduler(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
}

void DesktopAutomationScheduler::scheduleDesktopCameraAutomationIfNeeded()
{
    const QString scenario =
        m_parts.environment.value(QString::fromLatin1(AutomationEnvironment::cameraScenarioKey));
    if (m_didScheduleCamera || scenario != cameraScenario)
        return;
    m_didScheduleCamera = true;
    start(scenario, AutomationEnvironment::cameraStatusFile(m_parts.environment));
}

void DesktopAutomationScheduler::scheduleDesktopOverlayAutomationIfNeeded()
{
    const QString scenario =
        m_parts.environment.value(QString::fromLatin1(AutomationEnvironment::overlayScenarioKey));
    if (m_didScheduleOverlay || (scenario != motionScenario && scenario != activityProbeScenario))
        return;
    m_didScheduleOverlay = true;
    start(scenario, AutomationEnvironment::overlayStatusFile(m_parts.environment));
}

void DesktopAutomationScheduler::start(const QString& scenario, const std::optional<QString>& statusFile)
{
    if (statusFile)
        QFile::remove(*statusFile);
    append(statusFile, QStringLiteral("scheduled"));
    startTask(m_parts.clock, this, QStringLiteral("automation.") + scenario,
              [statusFile](TaskContext) -> QCoro::Task<> {
                  append(statusFile, QStringLiteral("starting"));
                  append(statusFile, QStringLiteral("failed scenario_not_specified"));
                  co_return;
              });
}

} // namespace plumora
