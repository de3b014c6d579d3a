#include "PlumoraApp/Menu/MenuHeaderModel.h"

#include "PlumoraApp/DesignSystem/PanelDragPointer.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

MenuHeaderModel::MenuHeaderModel(Parts parts, QObject* parent)
    : QObject(parent), m_surface(*parts.routing.surfaceState()), m_lifecycle(*parts.routing.lifecycle()),
      m_globalPointer(parts.globalPointer),
      m_tabBar(std::make_unique<MenuTabBarModel>(
          MenuTabBarModel::Parts{.routing = parts.routing, .surface = *parts.routing.surfaceState()})),
      m_dragHandle(std::make_unique<PlumoraMenuDragHandle>(PlumoraMenuDragHandle::Parts{
          .clock = parts.clock, .pointer = parts.pointer, .screenPoint = m_globalPointer})),
      m_attention(std::make_unique<MenuPanelAttention>(parts.clock)), m_hintDismissal(parts.clock)
{
    connect(&m_surface, &MenuSurfaceState::menuDragHintVisibleChanged, this,
            &MenuHeaderModel::dragHintVisibleChanged);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::singleClick, this,
            &MenuHeaderModel::revealMenuDragHint);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::doubleClick, this,
            &MenuHeaderModel::handleDoubleClick);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragBegan, this, &MenuHeaderModel::handleDragBegan);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragChanged, &m_lifecycle,
            &MenuSurfaceLifecycle::menuDragChanged);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragEnded, &m_lifecycle,
            &MenuSurfaceLifecycle::menuDragEnded);
}

MenuHeaderModel::~MenuHeaderModel() = default;

bool MenuHeaderModel::dragHintVisible() const
{
    return m_surface.menuDragHintVisible();
}

QColor MenuHeaderModel::dragHintTint() const
{
    return PlumoraChrome::accentC();
}

void MenuHeaderModel::setBackdropStoppedAt(double milliseconds)
{
    if (published::assignValue(m_backdropStoppedAt, milliseconds))
        Q_EMIT backdropStoppedAtChanged();
}

void MenuHeaderModel::revealMenuDragHint()
{
    const QUuid token = m_surface.renewMenuDragHintToken();
    m_hintDismissal.stop();
    m_surface.setMenuDragHintVisible(true);
    m_hintDismissal.start(dragHintDuration, [this, token] {
        if (m_surface.activeMenuDragHintToken() == token)
            m_surface.setMenuDragHintVisible(false);
    });
}

void MenuHeaderModel::hideMenuDragHint()
{
    m_surface.setMenuDragHintVisible(false);
}

void MenuHeaderModel::headerDragChanged()
{
    const QPointF point = globalPointer();
    if (!m_surface.headerDragInProgress()) {
        m_surface.setHeaderDragInProgress(true);
        hideMenuDragHint();
        m_lifecycle.menuDragBegan(point);
    }
    m_lifecycle.menuDragChanged(point);
}

void MenuHeaderModel::headerDragEnded()
{
    const QPointF point = globalPointer();
    if (m_surface.headerDragInProgress())
        m_lifecycle.menuDragEnded(point);
    m_surface.setHeaderDragInProgress(false);
}

QPointF MenuHeaderModel::globalPointer() const
{
    return m_globalPointer.screenPosition();
}

void MenuHeaderModel::handleDoubleClick()
{
    hideMenuDragHint();
    m_lifecycle.requestMenuReset();
}

void MenuHeaderModel::handleDragBegan(QPointF point)
{
    hideMenuDragHint();
    m_lifecycle.menuDragBegan(point);
}

} // namespace plumora
