#include "PlumoraCompanionKit/Models/ManifestDocument.h"

namespace plumora::manifest {

Json parseDocument(const QByteArray& bytes)
{
    try {
        return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/true,
            /*ignore_comments=*/false);
    } catch (const nlohmann::json::parse_error& error) {
        throw JsonDecodeError({}, std::string("malformed JSON (") + error.what() + ")");
    }
}

} // namespace plumora::manifest
