#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/DesktopBrowserAwarenessObserver.h"
#include "PlumoraPlatformKit/ElementScanner/FocusedWindowElementScanner.h"
#include "PlumoraPlatformKit/Permissions/DesktopPrivacyPermissionBackend.h"

#include "PlumoraPlatformKit/ContractTest.h"
#include "TestSupport/EventLoopWait.h"

#include <QDBusConnection>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::ContractTest;
using testing::waitUntil;
using Permission = PlumoraPrivacyPermission;
using PermissionStatus = SystemPermissionStatus;

// Stands in for the accessibility bus launcher's switch.
class FakeAccessibilityStatus : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ isEnabled WRITE setEnabled)

public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = false;
};

class OnPrivateSessionBus : public testing::OnPrivateBus
{
public:
    bool offerAccessibilityBus()
    {
        const bool registered = serviceBus().registerObject(QStringLiteral("/org/a11y/bus"), &status,
                                                            QDBusConnection::ExportAllProperties);
        const bool named = serviceBus().registerService(QStringLiteral("org.a11y.Bus"));
        return registered && named;
    }

    FakeAccessibilityStatus status;
};

using DesktopPermissions = ContractTest<OnPrivateSessionBus>;

TEST_F(DesktopPermissions, AccessibilityIsGrantedOnlyWhileTheBusIsSwitchedOn)
{
    auto backend = std::make_unique<DesktopPrivacyPermissionBackend>(
        side->clientBus(), DesktopPrivacyPermissionBackend::Options{});
    PrivacyPermissions permissions(std::move(backend));
    QCoro::waitFor(permissions.refresh());
    EXPECT_EQ(permissions.status(Permission::accessibility), PermissionStatus::denied)
        << "no accessibility bus at all";

    ASSERT_TRUE(side->offerAccessibilityBus());
    QCoro::waitFor(permissions.refresh());
    EXPECT_EQ(permissions.status(Permission::accessibility), PermissionStatus::denied) << "the bus is off";

    EXPECT_TRUE(QCoro::waitFor(permissions.requestOrOpenSettingsIfNeeded(Permission::accessibility)));
    EXPECT_TRUE(side->status.isEnabled());
    EXPECT_EQ(permissions.status(Permission::accessibility), PermissionStatus::granted);
}

TEST_F(DesktopPermissions, LocalFactsDecideMicrophoneSpeechAndScreen)
{
    QTemporaryDir folder;
    DesktopPrivacyPermissionBackend::Options options;
    options.soundServerSockets = {folder.filePath(QStringLiteral("pulse-native"))};
    options.speechModelFolder = folder.filePath(QStringLiteral("model"));
    options.speechModuleFile = folder.filePath(QStringLiteral("libspeech.so"));
    bool granted = false;
    options.screenRecordingGranted = [&] { return granted; };
    options.programFolders = {folder.path()};
    DesktopPrivacyPermissionBackend backend(side->clientBus(), options);
    EXPECT_EQ(backend.status(Permission::microphone), PermissionStatus::denied);
    EXPECT_EQ(backend.status(Permission::speechRecognition), PermissionStatus::denied);
    EXPECT_EQ(backend.status(Permission::screenRecording), PermissionStatus::notDetermined);
    EXPECT_FALSE(backend.launch({QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}}));

    QFile(options.soundServerSockets.front()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("model")));
    granted = true;
    EXPECT_EQ(backend.status(Permission::microphone), PermissionStatus::granted);
    // The model without the module that reads it recognises nothing.
    EXPECT_EQ(backend.status(Permission::speechRecognition), PermissionStatus::denied);
    QFile(options.speechModuleFile).open(QIODevice::WriteOnly);
    EXPECT_EQ(backend.status(Permission::speechRecognition), PermissionStatus::granted);
    EXPECT_EQ(backend.status(Permission::screenRecording), PermissionStatus::granted);
}

using DesktopAccessibilityTree = ContractTest<OnPrivateSessionBus>;

TEST_F(DesktopAccessibilityTree, AnAccessibilityBusThatIsOffReadsNothing)
{
    DesktopAccessibilityAccess access(side->clientBus(), 1.0);
    bool enabled = true;
    QCoro::waitFor(access.run([&](AccessibilityTree& tree) { enabled = tree.isEnabled(); }));
    EXPECT_FALSE(enabled) << "no accessibility bus";
    ASSERT_TRUE(side->offerAccessibilityBus());
    QCoro::waitFor(access.run([&](AccessibilityTree& tree) { enabled = tree.isEnabled(); }));
    EXPECT_FALSE(enabled) << "switched off";
    EXPECT_TRUE(QCoro::waitFor(FocusedWindowElementScanner::scan(access, 1234)).empty());
}

// The test client plays the window manager and the browser's windows.
class DesktopObserverSide : public testing::OnPrivateXServer
{
public:
    DesktopObserverSide()
    {
        if (OnPrivateXServer::problem().empty())
            observer = std::make_unique<DesktopBrowserAwarenessObserver>(x11());
    }
    xcb_window_t browserWindow(std::uint32_t pid)
    {
        const xcb_window_t window = client().createWindow(QRect(0, 0, 400, 300));
        client().setProcessId(window, pid);
        client().setTitle(window, QStringLiteral("Page - Google Chrome"));
        // The list's connection would watch client windows; here the observer's own does.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x11()->xcb(), window, XCB_CW_EVENT_MASK, &mask);
        x11()->flush();
        return window;
    }

    std::unique_ptr<DesktopBrowserAwarenessObserver> observer;
};

using DesktopBrowserObserver = ContractTest<DesktopObserverSide>;

TEST_F(DesktopBrowserObserver, TitleAndFocusChangesOfTheBrowserAreHeard)
{
    const xcb_window_t first = side->browserWindow(4200);
    const xcb_window_t second = side->browserWindow(4200);
    side->client().setActiveWindow(first);
    side->observer->observeFrontmostBrowser(
        BrowserApplication{QStringLiteral("google-chrome"), QStringLiteral("Google Chrome"), 4200});
    ASSERT_EQ(side->observer->observedWindow(), first);
    // The activation above may still be on its way, so each step counts at least one change.
    QSignalSpy changed(side->observer.get(), &BrowserAwarenessObserver::changed);
    side->client().setTitle(first, QStringLiteral("Other tab - Google Chrome"));
    ASSERT_TRUE(waitUntil([&] { return changed.count() >= 1; }));
    const auto afterTitle = changed.count();
    side->client().setActiveWindow(second);
    ASSERT_TRUE(waitUntil([&] { return changed.count() > afterTitle; }));
    EXPECT_EQ(side->observer->observedWindow(), second);
    const auto afterFocus = changed.count();
    side->client().setTitle(second, QStringLiteral("Third - Google Chrome"));
    EXPECT_TRUE(waitUntil([&] { return changed.count() > afterFocus; }));
}

} // namespace
} // namespace plumora

#include "DesktopSpatialServicesTests.moc"
