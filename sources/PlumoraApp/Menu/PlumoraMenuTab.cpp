#include "PlumoraApp/Menu/PlumoraMenuTab.h"

namespace plumora {

namespace PlumoraMenuTabs {

QString title(PlumoraMenuTab tab)
{
    switch (tab) {
    case PlumoraMenuTab::home:
        return QStringLiteral("Home");
    case PlumoraMenuTab::companion:
        return QStringLiteral("Companion");
    case PlumoraMenuTab::inventory:
        return QStringLiteral("Inventory");
    case PlumoraMenuTab::friends:
        return QStringLiteral("Friends");
    case PlumoraMenuTab::quests:
        return QStringLiteral("Daily Quests");
    case PlumoraMenuTab::shop:
        return QStringLiteral("Shop");
    case PlumoraMenuTab::settings:
        return QStringLiteral("Settings");
    case PlumoraMenuTab::dev:
        return QStringLiteral("Dev");
    case PlumoraMenuTab::creator:
        return QStringLiteral("Creator");
    }
    return {};
}

QString symbolName(PlumoraMenuTab tab)
{
    switch (tab) {
    case PlumoraMenuTab::home:
        return QStringLiteral("house");
    case PlumoraMenuTab::companion:
        return QStringLiteral("pawprint");
    case PlumoraMenuTab::inventory:
        return QStringLiteral("bag");
    case PlumoraMenuTab::friends:
        return QStringLiteral("person.2");
    case PlumoraMenuTab::quests:
        return QStringLiteral("gift");
    case PlumoraMenuTab::shop:
        return QStringLiteral("cart");
    case PlumoraMenuTab::settings:
        return QStringLiteral("gearshape");
    case PlumoraMenuTab::dev:
        return QStringLiteral("wrench.and.screwdriver");
    case PlumoraMenuTab::creator:
        return QStringLiteral("movieclapper");
    }
    return {};
}

QString lockedAccessibilityLabel(PlumoraMenuTab tab)
{
    return title(tab) + QStringLiteral(", locked");
}

} // namespace PlumoraMenuTabs

std::optional<PlumoraMenuRoute> PlumoraMenuRoute::fromName(const QString& name)
{
    if (const auto tab = fromRawValue<PlumoraMenuTab>(name))
        return ofTab(*tab);
    for (const PlumoraMenuRoute route : {communityChat(), releaseNotes(), integrations()})
        if (route.name() == name)
            return route;
    return std::nullopt;
}

QString PlumoraMenuRoute::name() const
{
    switch (kind) {
    case Kind::tab:
        return rawValue(tab);
    case Kind::communityChat:
        return QStringLiteral("communityChat");
    case Kind::releaseNotes:
        return QStringLiteral("releaseNotes");
    case Kind::integrations:
        return QStringLiteral("integrations");
    }
    return {};
}

} // namespace plumora
