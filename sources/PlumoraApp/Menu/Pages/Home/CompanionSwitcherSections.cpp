#include "PlumoraApp/Menu/Pages/Home/CompanionSwitcherSections.h"

#include "PlumoraAppSupport/Json.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>

namespace plumora::CompanionSwitcherSections {

namespace {

Q_LOGGING_CATEGORY(lcSwitcher, "plumora.menu.home")

constexpr auto brandOrderResource = ":/qt/qml/Plumora/Menu/Pages/Home/CompanionBrandOrder.json";

} // namespace

std::vector<BrandEntry> parseBrandOrder(const QByteArray& json)
{
    const Json document = Json::parse(json.constData(), json.constData() + json.size(), nullptr, false);
    if (!document.is_object() || !document.contains("brands") || !document["brands"].is_array())
        return {};
    std::vector<BrandEntry> order;
    for (const Json& brand : document["brands"]) {
        if (!brand.is_object() || !brand.contains("title") || !brand["title"].is_string() ||
            !brand.contains("packIDs") || !brand["packIDs"].is_array())
            return {};
        BrandEntry entry{.title = QString::fromStdString(brand["title"].get<std::string>()), .packIDs = {}};
        for (const Json& id : brand["packIDs"]) {
            if (!id.is_string())
                return {};
            entry.packIDs.append(QString::fromStdString(id.get<std::string>()));
        }
        order.push_back(std::move(entry));
    }
    return order;
}

const std::vector<BrandEntry>& brandOrder()
{
    static const std::vector<BrandEntry> order =
        [] {
            QFile file(QString::fromLatin1(brandOrderResource));
            std::vector<BrandEntry> parsed;
            if (file.open(QIODevice::ReadOnly))
                parsed = parseBrandOrder(file.readAll());
            if (parsed.empty())
                qCWarning(lcSwitcher)
                    << "The companion brand table is missing or unreadable; every pack shows under More";
            return parsed;
        }();
    return order;
}

QString smallPreviewPackID(const std::vector<BrandEntry>& order)
{
    if (order.empty() || order.front().packIDs.size() < 3)
        return {};
    return order.front().packIDs.at(2);
}

std::vector<Section> brandSections(const std::vector<CompanionPack>& packs,
                                   const std::vector<BrandEntry>& order)
{
    QHash<QString, const CompanionPack*> byID;
    for (const CompanionPack& pack : packs)
        byID.insert(pack.id(), &pack);
    QSet<QString> placed;
    std::vector<Section> sections;
    for (const BrandEntry& brand : order) {
        Section section{.title = brand.title, .packs = {}};
        for (const QString& id : brand.packIDs) {
            if (const CompanionPack* pack = byID.value(id); pack && !placed.contains(id)) {
                section.packs.push_back(*pack);
                placed.insert(id);
            }
        }
        if (!section.packs.empty())
            sections.push_back(std::move(section));
    }
    Section more{.title = QStringLiteral("More"), .packs = {}};
    for (const CompanionPack& pack : packs)
        if (!placed.contains(pack.id()))
            more.packs.push_back(pack);
    if (!more.packs.empty())
        sections.push_back(std::move(more));
    return sections;
}

RosterSplit splitRoster(const std::vector<CompanionPack>& roster, const QSet<QString>& available,
                        const QSet<QString>& comingSoonIDs, const std::vector<BrandEntry>& order)
{
    RosterSplit split;
    std::vector<CompanionPack> regular;
    for (const CompanionPack& pack : roster) {
        if (comingSoonIDs.contains(pack.id()) && !available.contains(pack.id()))
            split.comingSoon.push_back(pack);
        else
            regular.push_back(pack);
    }
    split.sections = brandSections(regular, order);
    return split;
}

QColor careColor(int care)
{
    if (care < 20)
        return QColor::fromRgbF(1, 1, 1, 0.32f);
    if (care < 40)
        return QColor::fromRgbF(0.96f, 0.55f, 0.30f);
    if (care < 70)
        return QColor::fromRgbF(1, 1, 1, 0.55f);
    return QColor::fromRgbF(0.36f, 0.84f, 0.49f);
}

QString tileAccessibilityLabel(const QString& displayName, bool available, bool active, bool comingSoon)
{
    if (available || active)
        return displayName;
    return displayName + (comingSoon ? QStringLiteral(", coming soon") : QStringLiteral(", unavailable"));
}

TileLook tileLook(bool available, bool active, bool comingSoon, bool smallPreview)
{
    return TileLook{.dimmed = !available && !active,
                    .showsCare = available || active || !comingSoon,
                    .showsUnavailableTag = !available && !comingSoon,
                    .previewSide = smallPreview ? 50.0 : 100.0,
                    .previewOffset = smallPreview ? 10.0 : 0.0};
}

} // namespace plumora::CompanionSwitcherSections
