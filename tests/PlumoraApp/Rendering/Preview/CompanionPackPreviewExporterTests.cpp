#include "PreviewFixtures.h"

#include "PlumoraApp/Rendering/Preview/CompanionPackPreviewExporter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Kind = CompanionPreviewExportError::Kind;

// Every file under `folder`, relative to it.
QStringList exporterFolderFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

class CompanionPackPreviewExporterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(outer.isValid());
        QDir(outer.path()).mkpath("pack");
        packFolder = outer.filePath("pack");
        pebble = std::make_unique<CompanionPack>(testing::copiedPack(testing::pebbleFolder(), packFolder));
    }

    QTemporaryDir outer; // holds the pack folder, so escapes would land here
    QString packFolder;
    std::unique_ptr<CompanionPack> pebble;
    const CompanionPreviewStyle style{120, 100, 0.35};
};

TEST_F(CompanionPackPreviewExporterTest, WritesTheNormalizedPreviewCreatingItsFolders)
{
    const QUrl url =
        CompanionPackPreviewExporter::writeNormalizedPreview(*pebble, "previews/large/p.png", style);
    EXPECT_EQ(url, QUrl::fromLocalFile(packFolder + "/previews/large/p.png"));
    const QImage written(url.toLocalFile(), "png");
    ASSERT_EQ(written.size(), QSize(120, 100));
    EXPECT_GT(testing::visiblePixelCount(written), 120 * 100 / 20);

    // Written again over the earlier file, atomically: no temporary file left behind.
    CompanionPackPreviewExporter::writeNormalizedPreview(*pebble, "previews/large/p.png", {60, 50, 0});
    EXPECT_EQ(QImage(url.toLocalFile()).size(), QSize(60, 50));
    EXPECT_EQ(QDir(packFolder + "/previews/large").entryList(QDir::Files), QStringList{"p.png"});
}

TEST_F(CompanionPackPreviewExporterTest, RefusesThePacksOwnPictureAndNothingAtAll)
{
    const QStringList before = exporterFolderFiles(packFolder);
    const CompanionPack compatibility = testing::packWithoutSkeleton(*pebble, QStringLiteral("preview.png"));
    try {
        CompanionPackPreviewExporter::writeNormalizedPreview(compatibility, "out.png", style);
        FAIL() << "wrote the compatibility picture";
    } catch (const CompanionPreviewExportError& error) {
        EXPECT_EQ(error.kind(), Kind::compatibilityFallbackUsed);
        EXPECT_EQ(error.description(), "Normalized Spine preview rendering failed for pebble; only the "
                                       "compatibility preview was available.");
        EXPECT_STREQ(error.what(), error.description().toStdString().c_str());
    }
    const CompanionPack nothing = testing::packWithoutSkeleton(*pebble, std::nullopt);
    try {
        CompanionPackPreviewExporter::writeAccessoryPreview(nothing, "hat", "red", {}, {}, style);
        FAIL() << "wrote an icon of nothing";
    } catch (const CompanionPreviewExportError& error) {
        EXPECT_EQ(error.kind(), Kind::unavailable);
        EXPECT_EQ(error.description(), "No preview image could be produced for pebble:hat:red.");
    }
    EXPECT_EQ(CompanionPreviewExportError(Kind::pngEncodingFailed, "p").description(),
              "Failed to encode preview PNG data for p.");
    EXPECT_EQ(exporterFolderFiles(packFolder), before);
}

TEST_F(CompanionPackPreviewExporterTest, RefusesPathsAndIdsThatLeaveThePackFolder)
{
    struct Case
    {
        const char* relativePath; // for the preview, or
        const char* accessoryID;  // for an icon, with `variationID`
        const char* variationID;
    };
    QFile::link(outer.path(), packFolder + "/outside"); // a link out of the pack
    const std::vector<Case> cases{
        {"../escaped.png", nullptr, nullptr},
        {"previews/../../escaped.png", nullptr, nullptr},
        {"/tmp/escaped.png", nullptr, nullptr},
        {"outside/escaped.png", nullptr, nullptr},
        {"", nullptr, nullptr},
        {".", nullptr, nullptr},
        {nullptr, "../../escaped", "red"},
        {nullptr, "hat", "x/../../../escaped"},
        {nullptr, "/tmp/escaped", "red"},
    };
    const QStringList before = exporterFolderFiles(outer.path());
    for (const Case& c : cases) {
        const std::string label =
            c.relativePath ? c.relativePath : std::string(c.accessoryID) + "--" + c.variationID;
        EXPECT_THROW(c.relativePath ? CompanionPackPreviewExporter::writeNormalizedPreview(
                                          *pebble, c.relativePath, style)
                                    : CompanionPackPreviewExporter::writeAccessoryPreview(
                                          *pebble, c.accessoryID, c.variationID, {}, {}, style),
                     IoError)
            << label;
    }
    EXPECT_EQ(exporterFolderFiles(outer.path()), before);
    EXPECT_FALSE(QFile::exists("/tmp/escaped.png"));

    // A link inside the pack that stays inside it is fine.
    QDir(packFolder).mkpath("real");
    QFile::link(packFolder + "/real", packFolder + "/alias");
    EXPECT_NO_THROW(CompanionPackPreviewExporter::writeNormalizedPreview(*pebble, "alias/p.png", style));
    EXPECT_TRUE(QFile::exists(packFolder + "/real/p.png"));
}

TEST_F(CompanionPackPreviewExporterTest, WritesAccessoryIconsWearingTheSkins)
{
    QTemporaryDir rigFolder;
    ASSERT_TRUE(rigFolder.isValid());
    // The rig with an idle, whose samples give the scene its model bounds (the picture's fit).
    const CompanionPack copied = testing::copiedPack(testing::rigFolder(), rigFolder.path());
    CompanionPackManifest manifest = copied.manifest();
    manifest.animations.emplace();
    manifest.animations->idle.push_back({.name = "idle", .weight = 1, .animation = "idle"});
    const CompanionPack rig(manifest, copied.source(), copied.rootURL());

    const QUrl url =
        CompanionPackPreviewExporter::writeAccessoryPreview(rig, "hat", "red", {"crown"}, {}, style);
    EXPECT_EQ(url, QUrl::fromLocalFile(rigFolder.path() + "/accessory-icons/hat--red.png"));
    const QImage crowned(url.toLocalFile());
    ASSERT_EQ(crowned.size(), QSize(120, 100));
    EXPECT_GT(testing::visiblePixelCount(crowned), 100);

    const CompanionPreviewSnapshot bare =
        CompanionPackPreviewExporter::renderAccessoryPreview(rig, {}, {}, style);
    EXPECT_EQ(bare.source, CompanionPreviewSnapshotSource::normalizedScene);
    EXPECT_EQ(bare.image.convertToFormat(QImage::Format_ARGB32),
              CompanionPreviewRenderer::render(rig, style).image.convertToFormat(QImage::Format_ARGB32))
        << "no skins on a fresh scene changes nothing";
    EXPECT_NE(crowned.convertToFormat(QImage::Format_ARGB32),
              bare.image.convertToFormat(QImage::Format_ARGB32))
        << "the crown shows";
}

TEST_F(CompanionPackPreviewExporterTest, RefreshedManifestPointsAtThePreviewWithoutARegion)
{
    CompanionPackManifest manifest = pebble->manifest();
    manifest.rendering->spine->previewRegionName = QStringLiteral("face");
    const CompanionPack named(manifest, pebble->source(), pebble->rootURL());

    const CompanionPackManifest refreshed =
        CompanionPackPreviewExporter::refreshedManifest(named, "preview.png");
    EXPECT_EQ(refreshed.rendering->spine->previewImageFile, QStringLiteral("preview.png"));
    EXPECT_FALSE(refreshed.rendering->spine->previewRegionName);
    CompanionPackManifest expected = manifest;
    expected.rendering->spine->previewImageFile = QStringLiteral("preview.png");
    expected.rendering->spine->previewRegionName.reset();
    EXPECT_EQ(refreshed, expected) << "nothing else changes";

    manifest.rendering->spine.reset();
    const CompanionPack unspined(manifest, pebble->source(), pebble->rootURL());
    EXPECT_EQ(CompanionPackPreviewExporter::refreshedManifest(unspined, "preview.png"), manifest);
}

} // namespace
} // namespace plumora
