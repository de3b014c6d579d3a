#include "PlumoraCompanionKit/Models/CompanionAccessoryCatalog.h"

#include "PlumoraCompanionKit/Models/ManifestDocument.h"

namespace plumora {

namespace {
template <typename Entry>
std::optional<Entry> firstWithID(const std::vector<Entry>& entries, const QString& id)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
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
    return decode(manifest::parseDocument(bytes));
}

CompanionAccessoryCatalog CompanionAccessoryCatalog::decode(const Json& document)
{
    return manifest::decodeRecord<CompanionAccessoryCatalog>(document);
}

Json CompanionAccessoryCatalog::encode() const
{
    return manifest::encodeRecord(*this);
}

} // namespace plumora
