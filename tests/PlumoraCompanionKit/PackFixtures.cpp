#include "PackFixtures.h"

#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {

QString packFixture(const QString& relative)
{
    return fixturePath(QStringLiteral("packs/") + relative);
}

QByteArray readPackFixture(const QString& relative)
{
    QFile file(packFixture(relative));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << relative.toStdString();
    return file.readAll();
}

Json minimalManifest(const QString& id, const QString& displayName)
{
    Json manifest = parseJson(readPackFixture(QStringLiteral("manifests/minimal.json")));
    manifest["id"] = id.toStdString();
    manifest["displayName"] = displayName.toStdString();
    return manifest;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

void writePack(const QString& folder, const Json& manifest)
{
    writeFile(folder + QStringLiteral("/manifest.json"), QByteArray::fromStdString(manifest.dump(2)));
}

void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

} // namespace plumora::testing
