#include "PlumoraCore/Models/CompanionFamilies.h"

#include <QStringView>

#include <array>
#include <utility>

namespace plumora::CompanionFamilies {

namespace {

// Pack ID, family ID. A family ID is not itself a pack ID unless a pack of that name exists.
// Packs of one family are listed in the family's own order.
constexpr std::array<std::pair<QStringView, QStringView>, 14> kPackFamilies = {{
    {u"mochi", u"snugglets"},
    {u"tansy", u"snugglets"},
    {u"pebble", u"snugglets"},
    {u"bunny", u"snugglets"},
    {u"mopwell", u"snugglets"},
    {u"vavad", u"vavad"},
    {u"tibbo", u"tibbo"},
    {u"marlo", u"marlo"},
    {u"waddlo_penguin", u"waddlo"},
    {u"waddlo_zubbo", u"waddlo"},
    {u"doge", u"doge"},
    {u"fennick", u"pebblepals"},
    {u"wuzzle", u"pebblepals"},
    {u"drimble", u"pebblepals"},
}};

} // namespace

std::optional<QString> familyID(const QString& packID)
{
    for (const auto& [pack, family] : kPackFamilies)
        if (pack == packID)
            return family.toString();
    return std::nullopt;
}

QStringList packIDs(const QString& familyID)
{
    QStringList packs;
    for (const auto& [pack, family] : kPackFamilies)
        if (family == familyID)
            packs.append(pack.toString());
    return packs;
}

} // namespace plumora::CompanionFamilies
