#include "PlumoraApp/Menu/MenuTabBarModel.h"

#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/MenuTabBarStyle.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

MenuTabBarModel::MenuTabBarModel(Parts parts, QObject* parent)
    : QAbstractListModel(parent), m_routing(parts.routing), m_surface(parts.surface)
{
    m_tabs =
        MenuTabBarStyle::visibleTabs([this](PlumoraMenuTab tab) { return m_routing.isMenuTabVisible(tab); });
    connect(&m_routing, &MenuRoutingModel::menuTabsChanged, this, &MenuTabBarModel::refresh);
    connect(&m_routing, &MenuRoutingModel::activeMenuTabChanged, this, &MenuTabBarModel::refresh);
    connect(&m_routing, &MenuRoutingModel::activeMenuTabChanged, this, &MenuTabBarModel::activeTabChanged);
    connect(&m_surface, &MenuSurfaceState::hoveredTabChanged, this, &MenuTabBarModel::refresh);
}

int MenuTabBarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant MenuTabBarModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PlumoraMenuTab tab = m_tabs.at(index.row());
    const bool active = isActive(tab);
    const bool locked = isLocked(tab);
    const bool hovered = isHovered(tab);
    const auto look = [&] { return MenuTabBarStyle::buttonLook(active, locked, hovered, m_dark); };
    switch (role) {
    case TabRole:
        return rawValue(tab);
    case TitleRole:
        return PlumoraMenuTabs::title(tab);
    case SymbolNameRole:
        return PlumoraMenuTabs::symbolName(tab);
    case ActiveRole:
        return active;
    case LockedRole:
        return locked;
    case HoveredRole:
        return hovered;
    case FillRole:
        return look().fill;
    case BorderRole:
        return look().border;
    case InkRole:
        return look().ink;
    case InkOpacityRole:
        return look().inkOpacity;
    case ButtonOpacityRole:
        return look().opacity;
    case LockBadgeRole:
        return look().lockBadge;
    case AccessibleNameRole:
        return MenuTabBarStyle::accessibilityLabel(tab, locked);
    default:
        return {};
    }
}

QHash<int, QByteArray> MenuTabBarModel::roleNames() const
{
    return {{TabRole, "tab"},
            {TitleRole, "title"},
            {SymbolNameRole, "symbolName"},
            {ActiveRole, "active"},
            {LockedRole, "locked"},
            {HoveredRole, "hovered"},
            {FillRole, "fill"},
            {BorderRole, "border"},
            {InkRole, "ink"},
            {InkOpacityRole, "inkOpacity"},
            {ButtonOpacityRole, "buttonOpacity"},
            {LockBadgeRole, "lockBadge"},
            {AccessibleNameRole, "accessibleName"}};
}

void MenuTabBarModel::setTabHovered(const QString& tab, bool inside)
{
    const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
    if (!parsed)
        return;
    if (isLocked(*parsed)) {
        if (m_surface.hoveredTab() == parsed)
            m_surface.setHoveredTab(std::nullopt);
        return;
    }
    if (inside)
        m_surface.enterTabHover(tab);
    else
        m_surface.leaveTabHover(tab);
}

void MenuTabBarModel::selectTab(const QString& tab)
{
    const auto parsed = fromRawValue<PlumoraMenuTab>(tab);
    if (!parsed || isLocked(*parsed))
        return;
    m_surface.setHoveredTab(std::nullopt);
    m_routing.setActiveMenuTab(*parsed);
}

void MenuTabBarModel::setDark(bool dark)
{
    if (!published::assignValue(m_dark, dark))
        return;
    refresh();
    Q_EMIT darkChanged();
}

QColor MenuTabBarModel::labelGround() const
{
    return MenuTabBarStyle::labelGround(m_dark);
}

QColor MenuTabBarModel::lockBadgeInk() const
{
    return MenuTabBarStyle::lockBadgeLook(m_dark).ink;
}

QColor MenuTabBarModel::lockBadgeFill() const
{
    return MenuTabBarStyle::lockBadgeLook(m_dark).fill;
}

QColor MenuTabBarModel::lockBadgeBorder() const
{
    return MenuTabBarStyle::lockBadgeLook(m_dark).border;
}

QString MenuTabBarModel::activeTab() const
{
    return rawValue(m_routing.activeMenuTab());
}

void MenuTabBarModel::refresh()
{
    const QList<PlumoraMenuTab> tabs =
        MenuTabBarStyle::visibleTabs([this](PlumoraMenuTab tab) { return m_routing.isMenuTabVisible(tab); });
    if (tabs != m_tabs) {
        const bool countChanges = tabs.size() != m_tabs.size();
        beginResetModel();
        m_tabs = tabs;
        endResetModel();
        if (countChanges)
            Q_EMIT countChanged();
        return;
    }
    if (!m_tabs.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_tabs.size()) - 1));
}

bool MenuTabBarModel::isActive(PlumoraMenuTab tab) const
{
    return MenuTabBarStyle::isPrimaryTabActive(tab, m_routing.activeMenuTab());
}

bool MenuTabBarModel::isLocked(PlumoraMenuTab tab) const
{
    return m_routing.isMenuTabLocked(tab);
}

bool MenuTabBarModel::isHovered(PlumoraMenuTab tab) const
{
    return m_surface.hoveredTab() == tab;
}

} // namespace plumora
