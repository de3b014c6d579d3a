#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <optional>

namespace plumora {

// The menu panel's tabs, in the tab bar's order.
enum class PlumoraMenuTab { home, companion, inventory, friends, quests, shop, settings, dev, creator };
PLUMORA_JSON_TEXT_ENUM(PlumoraMenuTab, {PlumoraMenuTab::home, "home"},
                       {PlumoraMenuTab::companion, "companion"}, {PlumoraMenuTab::inventory, "inventory"},
                       {PlumoraMenuTab::friends, "friends"}, {PlumoraMenuTab::quests, "quests"},
                       {PlumoraMenuTab::shop, "shop"}, {PlumoraMenuTab::settings, "settings"},
                       {PlumoraMenuTab::dev, "dev"}, {PlumoraMenuTab::creator, "creator"})

namespace PlumoraMenuTabs {
// What the tab bar shows for a tab: its title ("Daily Quests") and its symbol ("gift", a file
// in resources/Symbols).
QString title(PlumoraMenuTab tab);
QString symbolName(PlumoraMenuTab tab);
// How a tab the user cannot open yet is announced: "<title>, locked".
QString lockedAccessibilityLabel(PlumoraMenuTab tab);
} // namespace PlumoraMenuTabs

// The pages of the inventory tab.
enum class PlumoraInventoryTab { accessories, food, nooks };
PLUMORA_JSON_TEXT_ENUM(PlumoraInventoryTab, {PlumoraInventoryTab::accessories, "accessories"},
                       {PlumoraInventoryTab::food, "food"}, {PlumoraInventoryTab::nooks, "nooks"})

// The page the panel shows: a tab, or one of the pages that lie over the tabs.
struct PlumoraMenuRoute
{
    enum class Kind { tab, communityChat, releaseNotes, integrations };

    static PlumoraMenuRoute ofTab(PlumoraMenuTab tab) { return {Kind::tab, tab}; }
    static PlumoraMenuRoute communityChat() { return {Kind::communityChat}; }
    static PlumoraMenuRoute releaseNotes() { return {Kind::releaseNotes}; }
    static PlumoraMenuRoute integrations() { return {Kind::integrations}; }

    Kind kind = Kind::tab;
    // The tab, for `Kind::tab`; `home` otherwise.
    PlumoraMenuTab tab = PlumoraMenuTab::home;

    // The tab's raw value for a tab route, else the page's name ("communityChat").
    QString name() const;
    // The route of a name that name() gives; none for any other text (exact, case-sensitive).
    static std::optional<PlumoraMenuRoute> fromName(const QString& name);

    bool operator==(const PlumoraMenuRoute&) const = default;
};

} // namespace plumora
