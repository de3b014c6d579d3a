#include "PlumoraApp/Menu/MenuHeaderModel.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/DesignSystem/PlumoraMenuDragHandle.h"
#include "PlumoraApp/Menu/MenuHeaderHost.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/MenuTabBarModel.h"

#include <QCursor>

namespace plumora {

MenuHeaderModel::MenuHeaderModel(Clock& clock, MenuRoutingModel& routing, MenuSurfaceState& surface,
                                 PointSource globalPointer, QObject* parent)
    : QObject(parent), m_surface(surface), m_globalPointer(std::move(globalPointer)),
      m_tabBar(std::make_unique<MenuTabBarModel>(routing, surface)),
      m_dragHandle(std::make_unique<PlumoraMenuDragHandle>(clock, m_globalPointer)), m_hintDismissal(clock)
{
    connect(&m_surface, &MenuSurfaceState::menuDragHintVisibleChanged, this,
            &MenuHeaderModel::dragHintVisibleChanged);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::singleClick, this,
            &MenuHeaderModel::revealMenuDragHint);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::doubleClick, this,
            &MenuHeaderModel::handleDoubleClick);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragBegan, this, &MenuHeaderModel::handleDragBegan);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragChanged, this,
            &MenuHeaderModel::handleDragChanged);
    connect(m_dragHandle.get(), &PlumoraMenuDragHandle::dragEnded, this, &MenuHeaderModel::handleDragEnded);
}

MenuHeaderModel::~MenuHeaderModel() = default;

void MenuHeaderModel::setHost(MenuHeaderHost* host)
{
    const bool wasAvailable = dragAvailable();
    m_host = host;
    if (dragAvailable() != wasAvailable)
        Q_EMIT dragAvailableChanged();
}

bool MenuHeaderModel::dragAvailable() const
{
    return m_host && (m_host->handlesMenuDrag() || m_host->handlesMenuReset());
}

bool MenuHeaderModel::dragHintVisible() const
{
    return m_surface.menuDragHintVisible();
}

QColor MenuHeaderModel::dragHintTint() const
{
    return PlumoraChrome::accentC();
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
        if (hostMovesPanel())
            m_host->menuDragBegan(point);
    }
    if (hostMovesPanel())
        m_host->menuDragChanged(point);
}

void MenuHeaderModel::headerDragEnded()
{
    const QPointF point = globalPointer();
    if (m_surface.headerDragInProgress() && hostMovesPanel())
        m_host->menuDragEnded(point);
    m_surface.setHeaderDragInProgress(false);
}

bool MenuHeaderModel::hostMovesPanel() const
{
    return m_host && m_host->handlesMenuDrag();
}

QPointF MenuHeaderModel::globalPointer() const
{
    return m_globalPointer ? m_globalPointer() : QPointF(QCursor::pos());
}

void MenuHeaderModel::handleDoubleClick()
{
    hideMenuDragHint();
    if (m_host && m_host->handlesMenuReset())
        m_host->menuResetRequested();
}

void MenuHeaderModel::handleDragBegan(QPointF point)
{
    hideMenuDragHint();
    if (hostMovesPanel())
        m_host->menuDragBegan(point);
}

void MenuHeaderModel::handleDragChanged(QPointF point)
{
    if (hostMovesPanel())
        m_host->menuDragChanged(point);
}

void MenuHeaderModel::handleDragEnded(QPointF point)
{
    if (hostMovesPanel())
        m_host->menuDragEnded(point);
}

} // namespace plumora
