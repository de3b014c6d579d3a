#include "CompanionTestPacks.h"

#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "TestSupport/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {

CompanionPack manifestPack(const QString& id, const Json& extra)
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

CompanionPack playbackPack()
{
    QFile file(fixturePath(QStringLiteral("companion/playback-manifest.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return CompanionPack(CompanionPackManifest::decode(file.readAll()), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/nonexistent/tumble")));
}

QString testPackCatalogFolder()
{
    return buildPath(QStringLiteral("test-resources/CompanionPacks"));
}

CompanionPack pebblePack()
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Pebble"),
                                               CompanionPackSource::bundled);
}

CompanionPack zuvaPack()
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Zuva"),
                                               CompanionPackSource::bundled);
}

} // namespace plumora::testing
