#pragma once

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QByteArray>
#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace plumora {

// How the companion switcher groups and marks the roster: brand sections in a fixed order, the
// rest under "More", announced packs that cannot be used yet under "Coming Soon".
namespace CompanionSwitcherSections {

struct BrandEntry
{
    QString title;
    QStringList packIDs; // display order
};

// The brand table shipped with the page (CompanionBrandOrder.json in the module's resources).
const std::vector<BrandEntry>& brandOrder();
// A brand table from its JSON; empty when the text is no such table.
std::vector<BrandEntry> parseBrandOrder(const QByteArray& json);
// The pack drawn at half size: the third of the first brand's packs.
QString smallPreviewPackID(const std::vector<BrandEntry>& order);

struct Section
{
    QString title;
    std::vector<CompanionPack> packs;
};
// Brand sections of `packs` in table order (each brand's packs in the table's order), then
// "More" with the packs no brand names, in the given order. No packs, no sections.
std::vector<Section> brandSections(const std::vector<CompanionPack>& packs,
                                   const std::vector<BrandEntry>& order);

struct RosterSplit
{
    std::vector<Section> sections;
    std::vector<CompanionPack> comingSoon; // announced and not available, roster order
};
// An announced pack that is available counts as a regular one.
RosterSplit splitRoster(const std::vector<CompanionPack>& roster, const QSet<QString>& available,
                        const QSet<QString>& comingSoonIDs, const std::vector<BrandEntry>& order);

// The care dot: faint below 20, orange to 39, pale to 69, green from 70.
QColor careColor(int care);

// What a screen reader says for a tile.
QString tileAccessibilityLabel(const QString& displayName, bool available, bool active, bool comingSoon);

// How a tile looks, from what is true of its pack.
struct TileLook
{
    bool dimmed = false; // 0.42 opacity and grey: neither available nor active
    bool showsCare = true;
    bool showsUnavailableTag = false;
    double previewSide = 100; // points; the small-preview pack is drawn at half size
    double previewOffset = 0; // and moved down
};
TileLook tileLook(bool available, bool active, bool comingSoon, bool smallPreview);

} // namespace CompanionSwitcherSections

} // namespace plumora
