#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/ScreensaverRestHandler.h"
#include "PlumoraPlatformKit/Power/DesktopScreenInactivityMonitor.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivateDBusDaemon.h"
#include "TestSupport/QtPrinters.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace plumora::testing {
namespace {

const QString kBusScreensaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kBusScreensaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

// The real model whose platform follows the screensaver on a private session bus, where a
// stand-in screensaver service announces itself; the monitor's changes reach autonomy the way the
// shell's observer hands them on.
class ScreensaverOnPrivateBus : public CompanionWiring
{
protected:
    void SetUp() override
    {
        if (!PrivateDBusDaemon::isInstalled())
            GTEST_SKIP() << "dbus-daemon is not installed";
        QString error;
        ASSERT_TRUE(daemon.start(&error)) << error.toStdString();
        monitorBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(daemon.address(), QStringLiteral("notch-rest-monitor")));
        serviceBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(daemon.address(), QStringLiteral("notch-rest-screensaver")));
        ASSERT_TRUE(monitorBus->isConnected() && serviceBus->isConnected());
        ASSERT_TRUE(serviceBus->registerService(kBusScreensaverService));

        // No system bus: the lock screen goes unnoticed, the screensaver is followed.
        auto monitor = std::make_unique<DesktopScreenInactivityMonitor>(
            *monitorBus, QDBusConnection(QStringLiteral("notch-rest-no-system-bus")));
        inactivity = monitor.get();
        platform.screenInactivity = std::move(monitor);

        model = std::make_unique<AppModel>(environment());
        signIn();
        selectAndLoad(pebblePack());
        QObject::connect(inactivity, &ScreenInactivityMonitor::inactiveChanged, model.get(),
                         [this](bool inactive) {
                             startTask(clock, model.get(), QStringLiteral("screen"),
                                       [this, inactive](TaskContext) -> QCoro::Task<> {
                                           if (inactive)
                                               co_await model->desktopAutonomyParts()
                                                   .autonomy->restAndWake()
                                                   .handleScreensaverActivated();
                                           else
                                               co_await model->desktopAutonomyParts()
                                                   .autonomy->restAndWake()
                                                   .handleScreensaverDeactivated();
                                       });
                         });
    }

    void TearDown() override
    {
        model.reset();
        platform.screenInactivity.reset();
        for (const char* name : {"notch-rest-monitor", "notch-rest-screensaver"})
            QDBusConnection::disconnectFromBus(QString::fromLatin1(name));
    }

    void announceScreensaver(bool active)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kBusScreensaverPath, kBusScreensaverService,
                                                         QStringLiteral("ActiveChanged"));
        signal << active;
        serviceBus->send(signal);
    }

    const std::optional<ReminderItem>& queued()
    {
        return model->companionParts().companionScene->state().queuedReminder;
    }

    PrivateDBusDaemon daemon;
    std::unique_ptr<QDBusConnection> monitorBus;
    std::unique_ptr<QDBusConnection> serviceBus;
    ScreenInactivityMonitor* inactivity = nullptr;
};

TEST_F(ScreensaverOnPrivateBus, ActiveChangedPutsTheCompanionToRestAndItsEndWakesIt)
{
    announceScreensaver(true);
    ASSERT_TRUE(waitUntil([&] { return inactivity->isInactive(); }));
    EXPECT_FALSE(queued()) << "the rest waits out the screensaver's first moment";
    clock.advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(queued());
    EXPECT_EQ(queued()->title, QStringLiteral("Fablewisp screensaver rest"));
    EXPECT_EQ((*model->desktopSubsystemParts().responses->companionRest).queuedRestMode(),
              CompanionQueuedRestMode::screensaver);

    announceScreensaver(false);
    ASSERT_TRUE(waitUntil([&] { return !inactivity->isInactive(); }));
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("Pebble is still waking up"));
    for (int step = 0; step < 40; ++step)
        clock.advance(std::chrono::milliseconds(50));
    EXPECT_FALSE(queued());
}

} // namespace
} // namespace plumora::testing
