#include "PlumoraCompanionKit/Models/ManifestDocument.h"

namespace plumora::manifest {

Json parseDocument(const QByteArray& bytes)
{
    try {
        return Json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/true,
            /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& error) {
        // Syntax errors, and numbers too large for a double ("1e999"), which the parser
        // reports as out of range.
        throw JsonDecodeError({}, std::string("malformed JSON (") + error.what() + ")");
    }
}

} // namespace plumora::manifest
