// The process entry: builds the production services and hands them to the application shell.

#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/DesktopPlatformServices.h"
#include "PlumoraPlatformKit/Power/SleepMonitor.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    plumora::AppDelegate::configureApplication();
    // Without a GPU the windows use the software scene graph rather than failing to open.
    plumora::NativeSpineSceneGraphBackend::chooseBeforeFirstWindow();

    plumora::RealClock clock;
    plumora::SystemRandomSource random;
    const plumora::AppPaths paths = plumora::AppPaths::fromEnvironment();
    const auto userDefaults = plumora::UserDefaults::openFile(paths.userDefaultsFile(), clock);

    plumora::PlatformServices platform = plumora::makeDesktopPlatformServices();
    // Qt's timers stand still while the computer sleeps; the clock's deadlines do not.
    QObject::connect(platform.sleep.get(), &plumora::SleepMonitor::preparingForSleepChanged, &clock,
                     [&clock](bool preparingForSleep) {
                         if (!preparingForSleep)
                             clock.resumeAfterSleep();
                     });

    plumora::AppDelegate delegate({clock, random, paths, *userDefaults, platform});
    delegate.applicationDidFinishLaunching();
    return application.exec();
}
