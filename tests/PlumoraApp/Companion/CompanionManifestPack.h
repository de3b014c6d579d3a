#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QUrl>

namespace plumora::testing {

// A pack of the eight required manifest members, with `extra` members merged over them; its
// folder does not exist, so nothing of it loads from disk.
inline CompanionPack manifestPack(const QString& id, const Json& extra = Json::object())
{
    Json manifest = {
        {"id", id.toStdString()},
        {"displayName", id.toStdString()},
        {"version", "1.0"},
        {"placements", Json::array({"desktop", "notch"})},
        {"previewSymbolName", "sparkles"},
        {"accessorySlots", Json::array()},
        {"personality", {{"tone", "cheerful"}, {"greetings", Json::array()}, {"jokes", Json::array()}}},
        {"behaviors", {{"idle", Json::array()}, {"petting", Json::array()}, {"proactive", Json::array()}}}};
    manifest.update(extra);
    return CompanionPack(CompanionPackManifest::decode(manifest), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/nonexistent/") + id));
}

} // namespace plumora::testing
