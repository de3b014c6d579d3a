#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include "PlumoraAppSupport/JsonRecord.h"

namespace plumora {

namespace {
template <typename Entry>
std::optional<Entry> firstWithID(const std::vector<Entry>& entries, const QString& id)
{
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
    if (found == entries.end())
        return std::nullopt;
    return *found;
}
} // namespace

std::optional<CompanionAccessoryManifest> CompanionAccessoryCatalog::accessory(const QString& withID) const
{
    return firstWithID(accessories, withID);
}

std::optional<CompanionAccessorySlotManifest> CompanionAccessoryCatalog::slot(const QString& withID) const
{
    return firstWithID(slots_, withID);
}

CompanionAccessoryCatalog CompanionAccessoryCatalog::decode(const QByteArray& bytes)
{
    return decode(parseJson(bytes));
}

CompanionAccessoryCatalog CompanionAccessoryCatalog::decode(const Json& document)
{
    return record::decodeRecord<CompanionAccessoryCatalog>(document);
}

Json CompanionAccessoryCatalog::encode() const
{
    return record::encodeRecord(*this);
}

PLUMORA_JSON_RECORD_INSTANTIATE(CompanionAccessorySlotManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(CompanionAccessoryColorVariationManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(CompanionAccessoryManifest);
PLUMORA_JSON_RECORD_INSTANTIATE(CompanionAccessoryCatalog);

} // namespace plumora
