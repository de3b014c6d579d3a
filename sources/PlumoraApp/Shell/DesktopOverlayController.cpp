#include "PlumoraApp/Shell/DesktopOverlayController.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Clock/RenderClock.h"
#include "PlumoraApp/Rendering/Clock/RenderFrameSource.h"
#include "PlumoraApp/Shell/DesktopChatNookToggle.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/FigureWindowHints.h"
#include "PlumoraApp/Shell/FullscreenWindowRule.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/ShellQml.h"
#include "PlumoraApp/Shell/WindowScreen.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayClickThroughTracker.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QQuickItem>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace plumora {

namespace {
constexpr Duration kOverlayCompositingRetryInterval = seconds(5);
constexpr double kOverlayRecordingStripHeight = 132;
// Past this the expanding nook covers enough of the overlay that it takes every click.
constexpr double kOverlayNookHoldExpansion = 0.48;
// The recording strip shows at full strength, except while a recording leaves it out: then it
// is still on screen, so it keeps its window, but practically invisible.
constexpr double kOverlayHudExcludedOpacity = 0.001;
} // namespace

DesktopOverlayController::DesktopOverlayController(const Parts& parts, QObject* parent)
    : QObject(parent), m_engine(parts.engine), m_clock(parts.clock), m_screens(parts.screens),
      m_windows(parts.windows), m_windowManager(parts.windowManager), m_model(parts.model),
      m_sharedMenuWindow(parts.menuPanel), m_parts(parts.overlay), m_chatNook(parts.chatNook),
      m_rootState(parts.rootState), m_compositingRetry(parts.clock), m_notices(parts.status)
{
    m_clickThrough = std::make_unique<DesktopOverlayClickThroughTracker>(
        DesktopOverlayClickThroughTracker::Parts{.clock = parts.clock, .pointer = parts.pointer});
    connect(&m_windows, &WindowListSource::windowsChanged, this,
            &DesktopOverlayController::followFullscreenWindow);
    m_figureWindowHints = std::make_unique<FigureWindowHints>(m_windowManager);
}

DesktopOverlayController::~DesktopOverlayController() = default;

QRectF DesktopOverlayController::desktopCameraRecordingHUDStrip(const QRectF& overlayFrame)
{
    return {overlayFrame.left(), overlayFrame.top(), overlayFrame.width(),
            std::min(overlayFrame.height(), kOverlayRecordingStripHeight)};
}

std::optional<ScreenInfo> DesktopOverlayController::preferredOverlayScreen() const
{
    if (const auto current = m_model.desktopCurrentDisplay()) {
        if (auto screen = m_screens.screenNamed(*current))
            return screen;
    }
    if (auto builtIn = m_screens.builtInScreen())
        return builtIn;
    if (auto main = m_screens.mainScreen())
        return main;
    const QList<ScreenInfo> screens = m_screens.screens();
    if (!screens.isEmpty())
        return screens.first();
    return std::nullopt;
}

bool DesktopOverlayController::overlayVisibleCondition() const
{
    if (m_fullscreenWindowInFront)
        return false;
    return m_model.overlayShouldBeVisible() || m_model.browserAwarenessSuppressionIndicatorVisible();
}

void DesktopOverlayController::followFullscreenWindow()
{
    const std::optional<ScreenInfo> screen = preferredOverlayScreen();
    const bool inFront = screen && fullscreenWindowInFront(m_windows.windows(), screen->frame);
    if (inFront == m_fullscreenWindowInFront)
        return;
    m_fullscreenWindowInFront = inFront;
    syncOverlayVisibility();
}

void DesktopOverlayController::cleanUpPlacement()
{
    if (!m_model.companionPlacedInNotch())
        m_model.tearDownNookHover();
}

QRect DesktopOverlayController::overlayFrameOn(const ScreenInfo& screen) const
{
    return m_model.overlayFrame(screen).toAlignedRect();
}

void DesktopOverlayController::placeOverlay(OverlayWindowController& controller, const ScreenInfo& screen,
                                            const QRect& frame)
{
    if (QScreen* qtScreen = qtScreenNamed(screen.name); qtScreen && controller.window().screen() != qtScreen)
        controller.window().setScreen(qtScreen);
    // Above the work area lies the top panel's reserved strip (the notch band, a whole-screen cover).
    controller.reposition(frame, frame.top() < screen.visibleFrame.top());
    if (&controller == m_overlay.get())
        Q_EMIT overlayScreenPlaced(screen);
}

void DesktopOverlayController::rebuildOverlay()
{
    cleanUpPlacement();
    if (const auto current = m_model.desktopCurrentDisplay(); current && !m_screens.screenNamed(*current)) {
        // The screen the companion was on went away.
        m_model.setDesktopCurrentDisplay(std::nullopt);
        m_model.clearDesktopCrossDisplayTransit();
    }
    const std::optional<ScreenInfo> screen = preferredOverlayScreen();
    if (!screen) {
        Q_EMIT overlayRebuilt();
        return;
    }
    m_model.refreshWalkablePlatforms();
    const QRect frame = overlayFrameOn(*screen);
    m_overlayScreenName = screen->name;

    if (!m_overlay) {
        // Made with the parts: a root made without them would build its default rows first and
        // build them all again when the parts arrive.
        m_overlay = std::make_unique<OverlayWindowController>(
            OverlayWindowController::Parts{.engine = m_engine,
                                           .clock = m_clock,
                                           .windowManager = m_windowManager,
                                           .frame = frame,
                                           .root = shellQmlUrl(u"OverlayRoot"),
                                           .rootProperties = rootProperties()});
        m_clickThrough->attach(&m_overlay->window());
    }
    placeOverlay(*m_overlay, *screen, frame);
    applyLevel();
    if (m_hud)
        placeOverlay(*m_hud, *screen, desktopCameraRecordingHUDStrip(frame).toAlignedRect());
    syncOverlayVisibility();
    attachRenderClockToOverlay();
    Q_EMIT overlayRebuilt();
}

void DesktopOverlayController::migrateOverlay(const QString& screenName)
{
    cleanUpPlacement();
    const std::optional<ScreenInfo> screen = m_screens.screenNamed(screenName);
    if (!screen) {
        qCWarning(lcShell) << "the overlay cannot move to a screen that is not connected";
        return;
    }
    m_model.setDesktopCurrentDisplay(screen->name);
    m_model.refreshWalkablePlatforms();
    const QRect frame = overlayFrameOn(*screen);
    if (!m_overlay)
        return;
    m_overlayScreenName = screen->name;
    placeOverlay(*m_overlay, *screen, frame);
    applyLevel();
    if (m_hud)
        placeOverlay(*m_hud, *screen, desktopCameraRecordingHUDStrip(frame).toAlignedRect());
    syncOverlayVisibility();
}

void DesktopOverlayController::syncOverlayVisibility()
{
    if (!m_overlay)
        return;
    syncOverlayInteractionMode();
    const bool wanted = overlayVisibleCondition();
    if (!wanted)
        m_compositingRetry.stop(); // nothing waits for a compositor while the overlay is unwanted
    if (wanted && compositingAllowsShowing()) {
        // The selector island's arrow keys and Escape reach it only through the keyboard focus.
        const bool wasShown = m_overlay->window().isVisible();
        if (m_model.overlayInteractionState().companionSelectorPromoted)
            m_overlay->makeKeyAndOrderFront();
        else
            m_overlay->orderFront();
        applyLevel();
        if (!wasShown)
            m_notices.keepingAboveChecked(m_windowManager.keepsWindowsAbove());
    } else {
        m_overlay->orderOut();
    }
    m_clickThrough->setActive(wanted);
    syncDesktopCameraRecordingHUDVisibility();
}

bool DesktopOverlayController::compositingAllowsShowing()
{
    const bool compositing = m_windowManager.isCompositingActive(m_overlayScreenName);
    m_notices.compositingChecked(compositing);
    if (compositing) {
        if (m_compositingRetry.isActive()) {
            m_compositingRetry.stop();
            qCInfo(lcShell) << "a compositing manager is running; showing the desktop overlay";
        }
        return true;
    }
    if (!m_compositingRetry.isActive()) {
        qCWarning(lcShell)
            << "no compositing manager is running; the desktop overlay stays hidden until one starts";
        m_compositingRetry.startRepeating(kOverlayCompositingRetryInterval,
                                          [this] { syncOverlayVisibility(); });
    }
    return false;
}

void DesktopOverlayController::syncOverlayInteractionMode()
{
    if (!m_overlay)
        return;
    if (const std::optional<ScreenInfo> screen = preferredOverlayScreen()) {
        m_overlayScreenName = screen->name;
        placeOverlay(*m_overlay, *screen, overlayFrameOn(*screen));
    }

    const DesktopOverlayInteractionState state = m_model.overlayInteractionState();
    const bool revealActive = state.rewardRevealActive && m_model.overlayShouldBeVisible();
    const bool nookHold = state.nookEditingEnabled || state.nookExpansionProgress > kOverlayNookHoldExpansion;
    bool passthrough = false;
    if (!revealActive && !nookHold)
        passthrough = !state.cameraReviewOpen && (!state.cameraCapturePresented || state.cameraRecording);
    m_overlay->setHitPassthroughEnabled(passthrough);

    if (m_hud)
        m_hud->setHitPassthroughEnabled(false);
    syncDesktopCameraRecordingHUDVisibility();
}

void DesktopOverlayController::focusOverlayForDesktopInteraction()
{
    if (!overlayVisibleCondition())
        return;
    syncOverlayInteractionMode();
    // A hidden overlay (no compositing manager) stays hidden: shown, it would black out the screen.
    if (m_overlay && m_overlay->window().isVisible()) {
        m_overlay->makeKeyAndOrderFront();
        applyLevel();
    }
    if (cameraRecording() && m_hud && m_hud->window().isVisible())
        m_hud->makeKeyAndOrderFront();
}

void DesktopOverlayController::setDesktopOverlayElevatedAboveSharedMenu(bool elevated)
{
    m_elevatedAboveSharedMenu = elevated;
    if (elevated && m_overlay && m_overlay->window().isVisible())
        m_overlay->orderFront();
    applyLevel();
}

void DesktopOverlayController::applyLevel()
{
    // Both windows live in the "above" layer; the order between them is the level.
    if (!m_overlay || !m_overlay->window().isVisible() || !m_sharedMenuWindow.isVisible())
        return;
    m_windowManager.restack(m_overlay->window(), m_sharedMenuWindow,
                            m_elevatedAboveSharedMenu ? WindowStackOrder::above : WindowStackOrder::below);
}

bool DesktopOverlayController::overlayGiftInteractionReady() const
{
    return m_overlay && m_overlay->window().isVisible() && m_rootState.facts().giftDeliveryPresented;
}

bool DesktopOverlayController::cameraRecording() const
{
    return m_model.overlayInteractionState().cameraRecording;
}

OverlayWindowController* DesktopOverlayController::ensureDesktopCameraRecordingHUDController()
{
    std::optional<ScreenInfo> screen;
    if (const auto current = m_model.desktopCurrentDisplay())
        screen = m_screens.screenNamed(*current);
    if (!screen)
        screen = m_screens.builtInScreen();
    if (!screen)
        screen = m_screens.mainScreen();
    if (!screen && !m_screens.screens().isEmpty())
        screen = m_screens.screens().first();
    if (!screen)
        return nullptr;
    const QRect strip = desktopCameraRecordingHUDStrip(overlayFrameOn(*screen)).toAlignedRect();
    if (m_hud) {
        placeOverlay(*m_hud, *screen, strip);
    } else {
        m_hud = std::make_unique<OverlayWindowController>(
            OverlayWindowController::Parts{.engine = m_engine,
                                           .clock = m_clock,
                                           .windowManager = m_windowManager,
                                           .frame = strip,
                                           .root = shellQmlUrl(u"RecordingHudRoot"),
                                           .rootProperties = rootProperties()});
        m_hud->window().setTitle(QStringLiteral("Fablewisp Recording Controls"));
        m_hud->setHitPassthroughEnabled(false);
    }
    return m_hud.get();
}

bool DesktopOverlayController::cameraOpen() const
{
    const DesktopOverlayInteractionState state = m_model.overlayInteractionState();
    return state.cameraCapturePresented || state.cameraRecording;
}

void DesktopOverlayController::syncDesktopCameraRecordingHUDVisibility()
{
    // The strip's window is made when the camera first opens: it must exist before a recording
    // starts, which leaves it out of the video by its id.
    if (!m_hud && !cameraOpen())
        return;
    OverlayWindowController* hud = ensureDesktopCameraRecordingHUDController();
    if (!hud)
        return;
    hud->window().setOpacity(1);
    if (cameraRecording() && compositingAllowsShowing())
        hud->orderFront();
    else
        hud->orderOut();
}

QList<quint32> DesktopOverlayController::desktopCameraExcludedWindowIDs()
{
    OverlayWindowController* hud = ensureDesktopCameraRecordingHUDController();
    // Without compositing the strip could not be faint; it stays hidden, so there is nothing to leave out.
    if (!hud || !compositingAllowsShowing())
        return {};
    hud->window().setOpacity(kOverlayHudExcludedOpacity);
    hud->orderFront();
    const WId id = hud->window().winId();
    if (id == 0 || id > WId(std::numeric_limits<quint32>::max()))
        return {};
    return {quint32(id)};
}

void DesktopOverlayController::toggleDesktopChatNook()
{
    plumora::toggleDesktopChatNook(m_chatNook, *this);
}

void DesktopOverlayController::giveKeyboardFocusBack()
{
    if (m_overlay)
        m_overlay->giveFocusBack();
}

void DesktopOverlayController::attachRenderClockToOverlay()
{
    if (!m_overlay)
        return;
    if (RenderClock* clock = m_model.dragRenderClock())
        clock->start(&m_overlay->window());
}

QVariantMap DesktopOverlayController::rootProperties() const
{
    return {{QStringLiteral("parts"), QVariant::fromValue(m_parts)}};
}

void DesktopOverlayController::handPartsToRoot()
{
    for (OverlayWindowController* each : {m_overlay.get(), m_hud.get()}) {
        if (!each || !each->window().rootObject())
            continue;
        if (!each->window().rootObject()->setProperty("parts", QVariant::fromValue(m_parts)))
            qCWarning(lcShell) << "an overlay's root takes no parts";
    }
}

} // namespace plumora
