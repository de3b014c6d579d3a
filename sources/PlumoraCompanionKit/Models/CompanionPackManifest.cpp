#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include "PlumoraCompanionKit/Models/ManifestDocument.h"

namespace plumora {

CompanionPackManifest CompanionPackManifest::decode(const QByteArray& bytes)
{
    return decode(manifest::parseDocument(bytes));
}

CompanionPackManifest CompanionPackManifest::decode(const Json& document)
{
    return manifest::decodeRecord<CompanionPackManifest>(document);
}

Json CompanionPackManifest::encode() const
{
    return manifest::encodeRecord(*this);
}

} // namespace plumora
