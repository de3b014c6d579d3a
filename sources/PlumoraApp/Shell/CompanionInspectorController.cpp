#include "PlumoraApp/Shell/CompanionInspectorController.h"

#include "PlumoraApp/Companion/Lifecycle/CompanionInspector.h"
#include "PlumoraApp/Developer/Inspector/CompanionInspectorModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/ShellLogging.h"
#include "PlumoraApp/Shell/ShellQml.h"
#include "PlumoraApp/Shell/TransparentWindowFormat.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include <QQuickView>

namespace plumora {

namespace {

const QUrl
    kInspectorView(QStringLiteral("qrc:/qt/qml/Plumora/Developer/Inspector/CompanionInspectorView.qml"));

} // namespace

CompanionInspectorController::CompanionInspectorController(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_fade(parts.clock)
{
    connect(&parts.menu, &MenuRoutingModel::inspectorPresentedChanged, this,
            &CompanionInspectorController::followPresentation);
    followPresentation();
    // The inspector belongs to the developer tools: without the switch it is never up.
    if (!parts.menu.devTabEnabled() && parts.menu.inspectorPresented())
        parts.menu.setInspectorPresented(false);
}

CompanionInspectorController::~CompanionInspectorController() = default;

void CompanionInspectorController::followPresentation()
{
    if (m_parts.menu.inspectorPresented())
        showPanel();
    else
        hidePanel();
}

void CompanionInspectorController::createPanel()
{
    auto panel = std::make_unique<QQuickView>(&m_parts.engine, nullptr);
    panel->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    panel->setTitle(QStringLiteral("Inspector"));
    useTransparentBackground(*panel);
    panel->setResizeMode(QQuickView::SizeRootObjectToView);
    panel->resize(panelSize);
    panel->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&m_parts.model)}});
    if (!loadQuickView(*panel, kInspectorView))
        return;
    m_parts.windowManager.keepOffTaskbarAndPager(*panel);
    m_parts.windowManager.keepOnAllWorkspaces(*panel);
    m_panel = std::move(panel);
}

void CompanionInspectorController::positionPanel()
{
    const QList<ScreenInfo> screens = m_parts.screens.screens();
    if (screens.isEmpty())
        return;
    auto chosen =
        std::find_if(screens.begin(), screens.end(), [](const ScreenInfo& screen) { return screen.isMain; });
    const QRectF area = (chosen != screens.end() ? *chosen : screens.first()).visibleFrame;
    m_panel->setPosition(int(area.right() - panelSize.width() - screenInset), int(area.top() + screenInset));
}

void CompanionInspectorController::showPanel()
{
    if (!m_panel)
        createPanel();
    if (!m_panel)
        return;
    if (!m_hasPositionedPanel) {
        positionPanel();
        m_hasPositionedPanel = true;
    }
    m_parts.model.refreshManifestCache();
    m_panel->setOpacity(0);
    m_panel->show();
    m_panel->raise();
    m_fade.start(fadeInDuration, ClockAnimation::cubicBezier({0.2, 0.9}, {0.3, 1.0}),
                 [panel = m_panel.get()](double progress) { panel->setOpacity(progress); });
}

void CompanionInspectorController::hidePanel()
{
    if (!m_panel)
        return;
    m_parts.inspector.inspectorRestoreNormalMode();
    const double from = m_panel->opacity();
    m_fade.start(
        fadeOutDuration, ClockAnimation::cubicBezier({0.4, 0.0}, {1.0, 1.0}),
        [panel = m_panel.get(), from](double progress) { panel->setOpacity(from * (1 - progress)); },
        [this] {
            // A show that came during the fade keeps the panel up.
            if (!m_parts.menu.inspectorPresented())
                m_panel->hide();
        });
}

} // namespace plumora
