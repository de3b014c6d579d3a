#include "packpreview/PackPreviewCommand.h"

#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using packpreview::parseArguments;

struct RefusedArguments
{
    QStringList arguments;
    const char* says;
};

TEST(PackPreviewArguments, AreRefusedWithTheReason)
{
    const RefusedArguments cases[] = {
        {{}, "--pack is required"},
        {{"--pack"}, "--pack needs a value"},
        {{"--pack", "p", "--size", "big"}, "--size takes a number, not big"},
        {{"--pack", "p", "--size", "8"}, "between 16 and 4096"},
        {{"--pack", "p", "--colour", "red"}, "unknown option --colour"},
        {{"--pack", "p", "--accessory", "hat", "--variation", "red"},
         "needs --accessory, --variation and --skin"},
        {{"--pack", "p", "--accessory", "hat", "--variation", "red", "--skin", "hat/red",
          "--update-manifest"},
         "for the pack's preview only"},
    };
    for (const RefusedArguments& row : cases) {
        const packpreview::ParsedArguments parsed = parseArguments(row.arguments);
        EXPECT_FALSE(parsed.request) << row.arguments.join(' ').toStdString();
        EXPECT_TRUE(parsed.error.contains(QLatin1String(row.says))) << parsed.error.toStdString();
    }
}

TEST(PackPreviewArguments, ReadAnAccessoryIconsSkinsAndSlots)
{
    const packpreview::ParsedArguments parsed =
        parseArguments({"--pack", "p", "--accessory", "hat", "--variation", "red", "--skin", "hat/red",
                        "--skin", "hat/band", "--suppress", "ear", "--size", "128", "--time", "0"});
    ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
    EXPECT_EQ(parsed.request->skinReferences, (QStringList{"hat/red", "hat/band"}));
    EXPECT_EQ(parsed.request->suppressedSlots, QSet<QString>{"ear"});
    EXPECT_EQ(parsed.request->pixels, 128);
    EXPECT_EQ(parsed.request->sampleTime, 0.0);
}

// The program itself over a copy of the test pack: what it prints, writes and refuses.
class PackPreviewProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString from = buildPath(QStringLiteral("test-resources/CompanionPacks/Pebble"));
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString target = pack() + QLatin1Char('/') + QDir(from).relativeFilePath(path);
            QDir().mkpath(QFileInfo(target).absolutePath());
            ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
        }
    }
    QString pack() const { return folder.filePath(QStringLiteral("Pebble")); }
    int run(const QStringList& arguments)
    {
        QProcess program;
        program.start(qEnvironmentVariable("PACKPREVIEW_EXECUTABLE"), arguments);
        EXPECT_TRUE(program.waitForFinished(60000));
        printed = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        complaint = QString::fromUtf8(program.readAllStandardError());
        return program.exitCode();
    }
    QString manifestPreviewFile() const
    {
        QFile manifest(pack() + QStringLiteral("/manifest.json"));
        EXPECT_TRUE(manifest.open(QIODevice::ReadOnly));
        const QJsonObject root = QJsonDocument::fromJson(manifest.readAll()).object();
        return root[QStringLiteral("rendering")][QStringLiteral("spine")][QStringLiteral("previewImageFile")]
            .toString();
    }

    QTemporaryDir folder;
    QString printed;
    QString complaint;
};

TEST_F(PackPreviewProgram, WritesThePreviewAndPointsTheManifestAtIt)
{
    ASSERT_EQ(run({"--pack", pack(), "--output", "previews/large.png", "--size", "256", "--update-manifest"}),
              0)
        << complaint.toStdString();
    EXPECT_EQ(printed, pack() + QStringLiteral("/previews/large.png"));
    const QImage written(printed);
    EXPECT_EQ(written.size(), QSize(256, 256));
    EXPECT_EQ(manifestPreviewFile(), "previews/large.png");
}

TEST_F(PackPreviewProgram, RefusesAPathOutOfThePackAndAFolderWithoutAPack)
{
    const QString before = manifestPreviewFile();
    EXPECT_EQ(run({"--pack", pack(), "--output", "../escape.png", "--update-manifest"}), 1);
    EXPECT_TRUE(complaint.contains(QLatin1String("leaves the folder"))) << complaint.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("escape.png"))));
    EXPECT_EQ(manifestPreviewFile(), before) << "the manifest is left as it was";

    EXPECT_EQ(run({"--pack", folder.filePath(QStringLiteral("nothing-here"))}), 1);
    EXPECT_TRUE(complaint.contains(QLatin1String("manifest.json"))) << complaint.toStdString();
    EXPECT_EQ(run({}), 2);
    EXPECT_TRUE(complaint.contains(QLatin1String("usage:")));
}

} // namespace
} // namespace plumora::testing
