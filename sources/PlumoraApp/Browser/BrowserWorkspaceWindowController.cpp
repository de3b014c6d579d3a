#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"

#include "PlumoraApp/Browser/BrowserLogging.h"
#include "PlumoraApp/Browser/BrowserWebContext.h"
#include "PlumoraApp/Browser/BrowserWebEngine.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
#include "PlumoraApp/Browser/BrowserWindowFrame.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>

namespace plumora {

namespace {
const QUrl windowView(QStringLiteral("qrc:/qt/qml/Plumora/Browser/BrowserWorkspaceWindow.qml"));
const QString frameKey = QString::fromLatin1(BrowserWindowFrame::defaultsKey);
} // namespace

BrowserWorkspaceWindowController::BrowserWorkspaceWindowController(const Needs& needs, QObject* parent)
    : QObject(parent), m_needs(needs)
{
}

BrowserWorkspaceWindowController::~BrowserWorkspaceWindowController()
{
    // The filter goes first: a window being destroyed still sends events, and by then it is no
    // longer the QQuickWindow the pointer names.
    if (QQuickWindow* window = m_window.data()) {
        m_window.clear();
        window->removeEventFilter(this);
        delete window;
    }
    m_context.reset();
}

bool BrowserWorkspaceWindowController::compositing() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && m_needs.windowManager.isCompositingActive(screen->name());
}

void BrowserWorkspaceWindowController::makeContext()
{
    m_engine = std::make_unique<QQmlEngine>();
    // Qt 6.4 does not look in the compiled-in modules' folder by itself.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    BrowserWebContext::Pages pages;
    if (BrowserWebEngine* web = m_needs.web.engine()) {
        // Compiled once here, so that a page view whose imports fail is known before a tab or a
        // run waits on it; the tabs' views then come from the engine's compiled copy.
        QQmlComponent page(m_engine.get(), web->pageView());
        if (page.isError()) {
            pages.unavailableText = QStringLiteral("The browser's page view could not be made: %1")
                                        .arg(page.errorString().trimmed());
            qCWarning(lcBrowser) << pages.unavailableText;
        } else {
            m_profile =
                web->makeProfile(m_needs.paths.applicationSupport() + QStringLiteral("/BrowserWorkspace"),
                                 m_needs.paths.caches() + QStringLiteral("/BrowserWorkspace"));
            pages.profile = m_profile.get();
            pages.view = web->pageView();
        }
    } else {
        pages.unavailableText = m_needs.web.loadError();
    }
    if (!pages.unavailableText.isEmpty())
        m_unavailableReason = pages.unavailableText;
    m_context = std::make_unique<BrowserWebContext>(BrowserWebContext::Parts{
        .workspace = m_needs.workspace, .pages = std::move(pages), .clock = m_needs.clock});
    connect(m_context.get(), &BrowserWebContext::goalSubmitted, this,
            &BrowserWorkspaceWindowController::goalSubmitted);
    connect(m_context.get(), &BrowserWebContext::stopRequested, this,
            &BrowserWorkspaceWindowController::stopRequested);
}

bool BrowserWorkspaceWindowController::makeWindow()
{
    if (m_window)
        return true;
    if (!m_engine)
        makeContext();
    QQmlComponent component(m_engine.get(), windowView);
    const bool glass = compositing();
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("context"), QVariant::fromValue(m_context.get())},
         {QStringLiteral("glass"), glass}});
    auto* window = qobject_cast<QQuickWindow*>(made);
    if (!window) {
        qCWarning(lcBrowser) << "the workspace window could not be made:" << component.errorString();
        delete made;
        if (!m_unavailableReason)
            m_unavailableReason = QStringLiteral("The browser workspace window could not be made.");
        return false;
    }
    m_window = window;
    if (glass) {
        QSurfaceFormat format = window->format();
        format.setAlphaBufferSize(8);
        window->setFormat(format);
    }
    window->setMinimumSize(minimumSize);
    // A run may drive the window while it is out of sight, but not minimised: no minimise button
    // (the window manager reads the hint from the window's Motif functions).
    window->setFlags((window->flags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) &
                     ~Qt::WindowMinimizeButtonHint);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto stored = m_needs.defaults.string(frameKey);
    window->setGeometry(BrowserWindowFrame::placement(
        stored ? BrowserWindowFrame::decode(*stored) : std::nullopt, initialSize, minimumSize,
        primary ? primary->availableGeometry() : QRect(), screens));
    window->installEventFilter(this);
    for (const auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &BrowserWorkspaceWindowController::saveFrame);
    Q_EMIT windowChanged();
    return true;
}

void BrowserWorkspaceWindowController::saveFrame()
{
    // The off-screen place of a hidden window is not where the person left it.
    if (!m_window || m_frameBeforeHiding || !m_window->isVisible())
        return;
    m_needs.defaults.setString(frameKey, BrowserWindowFrame::encode(m_window->geometry()));
}

void BrowserWorkspaceWindowController::show()
{
    if (!makeWindow())
        return;
    revealAfterRun();
    m_window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    m_window->show();
    m_window->raise();
}

void BrowserWorkspaceWindowController::showHidden()
{
    if (!makeWindow())
        return;
    hideForRun();
    m_window->show();
}

void BrowserWorkspaceWindowController::hideForRun()
{
    m_hiddenWhileRunning = true;
    m_window->setFlags(m_window->flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    if (compositing()) {
        m_window->setOpacity(0);
        return;
    }
    // Without a compositing manager X11 ignores a window's opacity: the window goes outside
    // every screen instead, where it still lays out and draws.
    if (!m_frameBeforeHiding)
        m_frameBeforeHiding = m_window->geometry();
    QRect everywhere;
    for (const QScreen* screen : QGuiApplication::screens())
        everywhere |= screen->geometry();
    m_window->setPosition(everywhere.right() + 200, everywhere.top());
}

void BrowserWorkspaceWindowController::revealAfterRun()
{
    if (!m_hiddenWhileRunning)
        return;
    m_hiddenWhileRunning = false;
    m_window->setFlags(m_window->flags() & ~Qt::WindowTransparentForInput);
    m_window->setOpacity(1);
    if (m_frameBeforeHiding) {
        m_window->setPosition(m_frameBeforeHiding->topLeft());
        m_frameBeforeHiding.reset();
    }
}

bool BrowserWorkspaceWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || watched != m_window)
        return QObject::eventFilter(watched, event);
    // Closing during a run only hides the window: the run goes on in it.
    if (m_needs.workspace.isRunningBrowserPlan()) {
        event->ignore();
        hideForRun();
        return true;
    }
    saveFrame();
    // The tabs and chat live on in the model; the next showing makes a new window whose hosts
    // load each tab's last request again.
    QQuickWindow* closing = m_window;
    m_window.clear();
    closing->removeEventFilter(this);
    closing->deleteLater();
    Q_EMIT windowChanged();
    Q_EMIT closedByUser();
    return false;
}

bool BrowserWorkspaceWindowController::isOnScreen() const
{
    return m_window && m_window->isVisible() && !m_hiddenWhileRunning && m_window->opacity() > 0;
}

void BrowserWorkspaceWindowController::closeWindow()
{
    if (!m_window)
        return;
    QQuickWindow* closing = m_window;
    m_window.clear();
    m_hiddenWhileRunning = false;
    m_frameBeforeHiding.reset();
    closing->removeEventFilter(this);
    closing->hide();
    closing->deleteLater();
    Q_EMIT windowChanged();
}

} // namespace plumora
