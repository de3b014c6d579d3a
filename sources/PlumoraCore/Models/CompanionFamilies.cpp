#include "PlumoraCore/Models/CompanionFamilies.h"

#include <QStringView>

#include <array>
#include <utility>

namespace plumora::CompanionFamilies {

namespace {

// Pack ID, family ID. A family ID is not itself a pack ID unless a pack of that name exists.
constexpr std::array<std::pair<QStringView, QStringView>, 6> kPackFamilies = {{
    {u"vavad", u"vavad"},
    {u"tibbo", u"tibbo"},
    {u"marlo", u"marlo"},
    {u"waddlo_penguin", u"waddlo"},
    {u"waddlo_zubbo", u"waddlo"},
    {u"doge", u"doge"},
}};

} // namespace

std::optional<QString> familyID(const QString& packID)
{
    for (const auto& [pack, family] : kPackFamilies)
        if (pack == packID)
            return family.toString();
    return std::nullopt;
}

} // namespace plumora::CompanionFamilies
