#include "PlumoraApp/Menu/MenuTabBarStyle.h"

#include "PlumoraApp/DesignSystem/PlumoraChrome.h"

namespace plumora {

namespace {

// `colour` at `opacity`: its own alpha multiplied.
QColor tabColourAt(QColor colour, double opacity)
{
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

constexpr double kLockedOpacity = 0.72;
constexpr double kGroundOpacity = 0.88;

// The selected label's ink: a deep blue on the light ground, a pale blue on the dark one, each
// reading at 4.5:1 or more on the selected fill.
QColor selectedInk(bool dark)
{
    return dark ? QColor::fromRgbF(0.70f, 0.85f, 1.0f) : QColor::fromRgbF(0.0f, 0.27f, 0.66f);
}

} // namespace

QList<PlumoraMenuTab> MenuTabBarStyle::visibleTabs(const std::function<bool(PlumoraMenuTab)>& isVisible)
{
    QList<PlumoraMenuTab> tabs;
    for (PlumoraMenuTab tab : barOrder) {
        if (isVisible(tab))
            tabs.append(tab);
    }
    return tabs;
}

bool MenuTabBarStyle::isPrimaryTabActive(PlumoraMenuTab tab, PlumoraMenuTab activeTab)
{
    switch (tab) {
    case PlumoraMenuTab::home:
        return activeTab == PlumoraMenuTab::home || activeTab == PlumoraMenuTab::companion;
    case PlumoraMenuTab::settings:
        return activeTab == PlumoraMenuTab::settings || activeTab == PlumoraMenuTab::dev ||
               activeTab == PlumoraMenuTab::creator;
    default:
        return tab == activeTab;
    }
}

MenuTabButtonLook MenuTabBarStyle::buttonLook(bool active, bool locked, bool hovered, bool dark)
{
    using PlumoraChrome::Ink;
    MenuTabButtonLook look;
    if (active) {
        look.fill = tabColourAt(PlumoraChrome::sourceAccentBlue(), 0.18);
        look.border = tabColourAt(PlumoraChrome::sourceAccentBlue(), 0.45 * (hovered ? 1.0 : 0.92));
    } else {
        look.fill = QColor(Qt::transparent);
        look.border = QColor(Qt::transparent);
    }
    if (locked) {
        look.ink = PlumoraChrome::ink(Ink::glassInkSecondary, dark);
        look.inkOpacity = kLockedOpacity;
        look.opacity = kLockedOpacity;
        look.lockBadge = true;
    } else {
        look.ink = active ? selectedInk(dark) : PlumoraChrome::ink(Ink::sourceIconDefault, dark);
    }
    return look;
}

QColor MenuTabBarStyle::labelGround(bool dark)
{
    const QColor base =
        dark ? PlumoraChrome::ink(PlumoraChrome::Ink::glassInkPrimary, false) : QColor(Qt::white);
    return QColor::fromRgbF(base.redF(), base.greenF(), base.blueF(), float(kGroundOpacity));
}

MenuTabLockBadgeLook MenuTabBarStyle::lockBadgeLook(bool dark)
{
    return {tabColourAt(PlumoraChrome::ink(PlumoraChrome::Ink::glassInkSecondary, dark), 0.92),
            tabColourAt(PlumoraChrome::sourceChipFill(), 0.94),
            tabColourAt(PlumoraChrome::sourceChipBorder(), 0.78)};
}

QString MenuTabBarStyle::accessibilityLabel(PlumoraMenuTab tab, bool locked)
{
    return locked ? PlumoraMenuTabs::lockedAccessibilityLabel(tab) : PlumoraMenuTabs::title(tab);
}

} // namespace plumora
