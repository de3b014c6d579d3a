#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "TestSupport/QtPrinters.h"

#include <QCoreApplication>

#include <unistd.h>

namespace plumora::testing {
namespace {

// The context monitor as the hub wires it: the Sim desktop's front application and window list
// captured through the platform's awareness engine, the overlay's visibility and the status line.
class DesktopContextWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
        context().startContextMonitoring();
    }

    DesktopContextMonitor& context() { return (*model->desktopAutonomyParts().desktopContext); }

    // Brings a browser window with this page title to the front (the browser is the process that
    // started this test, so the capture sees a live process).
    void showBrowserPage(const QString& pageTitle)
    {
        // A live process that is not this program, whose own windows never count.
        const auto pid = std::int32_t(::getppid());
        const QString title = pageTitle + QStringLiteral(" — Mozilla Firefox");
        WindowListEntry window;
        window.windowID = 501;
        window.ownerProcessID = pid;
        window.ownerBundleIdentifier = QStringLiteral("firefox-esr");
        window.ownerApplicationName = QStringLiteral("Firefox");
        window.title = title;
        window.frame = QRectF(100, 100, 900, 700);
        static_cast<SimWindowListSource*>(platform.windowList.get())->setWindows({window});
        static_cast<SimApplicationMonitor*>(platform.applications.get())
            ->activate({QStringLiteral("firefox-esr"), QStringLiteral("Navigator"),
                        QStringLiteral("firefox-esr"), pid, title});
    }

    bool frontTitleApplied(const QString& pageTitle)
    {
        const auto& raw = context().latestBrowserAwarenessRawSnapshot();
        return raw && raw->frontmostWindowTitle &&
               raw->frontmostWindowTitle->startsWith(pageTitle + QStringLiteral(" —"));
    }
};

TEST_F(DesktopContextWiring, SensitivePageHidesTheCompanionAndAnAllowedOneBringsItBack)
{
    ASSERT_TRUE((*model->desktopSubsystemParts().placement->desktopOverlay).overlayShouldBeVisible());

    showBrowserPage(QStringLiteral("Pornhub"));
    ASSERT_TRUE(waitUntil([&] { return frontTitleApplied(QStringLiteral("Pornhub")); }));
    EXPECT_TRUE(context().browserAwarenessSuppressesOverlay());
    EXPECT_FALSE((*model->desktopSubsystemParts().placement->desktopOverlay).overlayShouldBeVisible());
    EXPECT_TRUE((*model->desktopSubsystemParts().placement->desktopOverlay)
                    .browserAwarenessSuppressionIndicatorVisible());
    EXPECT_TRUE(
        model->desktopSubsystemParts().stage->overlayRoot->browserAwarenessSuppressionIndicatorVisible());
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Fablewisp is hidden on sensitive browser content."));
    // What the companion remembers is the redacted page, never its title.
    const auto& remembered = model->companionParts().companionScene->state().lastContext;
    ASSERT_TRUE(remembered);
    EXPECT_FALSE(remembered->frontmostWindowTitle.value_or(QString()).contains(QStringLiteral("Pornhub")));
    EXPECT_TRUE(context().contextReferencePoints().empty());

    model->settingsParts().status->setStatusMessage(QStringLiteral("unrelated"));
    showBrowserPage(QStringLiteral("Weather in Lisbon"));
    ASSERT_TRUE(waitUntil([&] { return frontTitleApplied(QStringLiteral("Weather in Lisbon")); }));
    EXPECT_FALSE(context().browserAwarenessSuppressesOverlay());
    EXPECT_TRUE((*model->desktopSubsystemParts().placement->desktopOverlay).overlayShouldBeVisible());
    EXPECT_FALSE(
        model->desktopSubsystemParts().stage->overlayRoot->browserAwarenessSuppressionIndicatorVisible());
    EXPECT_EQ(context().currentContextCategory(), CompanionContextCategory::browser);
    // Coming back says nothing more.
    EXPECT_EQ(model->settingsParts().status->statusMessage(), QStringLiteral("unrelated"));
}

TEST_F(DesktopContextWiring, HidingOnASensitivePageEndsDictationAndClosesTheSelector)
{
    SpeechCaptureSession& capture = *model->speechParts().speechCapture;
    capture.noteSpeechCaptureStarted(SpeechCaptureFocusSurface::overlay);
    model->menuParts().menu->setCompanionSelectorPresented(true);
    ASSERT_TRUE(capture.desktopIsListening());

    showBrowserPage(QStringLiteral("Pornhub"));
    ASSERT_TRUE(waitUntil([&] { return frontTitleApplied(QStringLiteral("Pornhub")); }));
    EXPECT_TRUE(waitUntil([&] { return !capture.desktopIsListening(); }));
    EXPECT_FALSE(capture.activeSpeechCaptureStartedAt().has_value());
    EXPECT_FALSE(model->menuParts().menu->companionSelectorPresented());
}

} // namespace
} // namespace plumora::testing
