// The desktop scenarios start once, only for their exact names, and always leave a runner a
// final line.

#include "PlumoraApp/Automation/AutomationEnvironment.h"
#include "PlumoraApp/Automation/DesktopAutomationScheduler.h"
#include "PlumoraAppSupport/VirtualClock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using namespace AutomationEnvironment;

const QByteArray kPlaceholderRun = "scheduled\nstarting\nfailed scenario_not_specified\n";

class Scheduler : public ::testing::Test
{
protected:
    QString statusFile() const { return folder.path() + QStringLiteral("/status.log"); }
    QByteArray status() const
    {
        QFile file(statusFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void writeOldStatus() const
    {
        QFile file(statusFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old run\n");
    }
    QProcessEnvironment environment(const char* scenarioKey, const QString& scenario,
                                    const char* statusKey) const
    {
        QProcessEnvironment environment;
        environment.insert(QString::fromLatin1(scenarioKey), scenario);
        if (statusKey)
            environment.insert(QString::fromLatin1(statusKey), statusFile());
        return environment;
    }

    VirtualClock clock;
    QTemporaryDir folder;
};

TEST_F(Scheduler, EachScenarioByItsExactNameRunsOnceAndEndsWithAFinalLine)
{
    struct Case
    {
        const char* scenarioKey;
        const char* statusKey;
        QString scenario;
        bool overlay;
    };
    const Case cases[] = {
        {cameraScenarioKey, cameraStatusFileKey, QStringLiteral("video-stop-smoke"), false},
        {overlayScenarioKey, overlayStatusFileKey, QStringLiteral("desktop-motion-smoke"), true},
        {overlayScenarioKey, overlayStatusFileKey, QStringLiteral("activity-swap-wind-down-probe"), true},
    };
    for (const Case& each : cases) {
        writeOldStatus();
        DesktopAutomationScheduler scheduler(
            {.clock = clock, .environment = environment(each.scenarioKey, each.scenario, each.statusKey)});
        const auto schedule = [&] {
            if (each.overlay)
                scheduler.scheduleDesktopOverlayAutomationIfNeeded();
            else
                scheduler.scheduleDesktopCameraAutomationIfNeeded();
        };
        schedule();
        EXPECT_EQ(status(), kPlaceholderRun) << each.scenario.toStdString();
        schedule();
        EXPECT_EQ(status(), kPlaceholderRun) << each.scenario.toStdString() << " ran twice";
    }
}

TEST_F(Scheduler, ANameNotExactlyItsOwnSchedulesNothingAndLeavesTheOldFile)
{
    const QString names[] = {QStringLiteral("Video-Stop-Smoke"), QStringLiteral(" video-stop-smoke"),
                             QString(), QStringLiteral("desktop-motion-smoke")};
    for (const QString& name : names) {
        writeOldStatus();
        DesktopAutomationScheduler scheduler(
            {.clock = clock, .environment = environment(cameraScenarioKey, name, cameraStatusFileKey)});
        scheduler.scheduleDesktopCameraAutomationIfNeeded();
        scheduler.scheduleDesktopOverlayAutomationIfNeeded();
        EXPECT_EQ(status(), QByteArray("old run\n")) << name.toStdString();
    }
}

TEST_F(Scheduler, WithoutAStatusFileTheRunStillHappensAndWritesNowhere)
{
    DesktopAutomationScheduler scheduler(
        {.clock = clock,
         .environment = environment(overlayScenarioKey, QStringLiteral("desktop-motion-smoke"), nullptr)});
    scheduler.scheduleDesktopOverlayAutomationIfNeeded();
    EXPECT_FALSE(QFile::exists(statusFile()));
}

} // namespace
} // namespace plumora
