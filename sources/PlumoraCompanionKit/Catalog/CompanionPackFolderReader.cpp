#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/PathContainment.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFileNames.h"
#include "PlumoraCompanionKit/CompanionKitLogging.h"
#include "PlumoraCompanionKit/Models/CompanionPackFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace plumora {

namespace fs = std::filesystem;

namespace {
const QString kManifestFile = QStringLiteral("manifest.json");

void skip(CompanionPackLoadResult& into, const QString& folder, CompanionPackSource source,
          std::string reason, std::optional<CompanionPackError::Kind> kind)
{
    CompanionPackFolderReader::recordSkip(into, CompanionPackSkip{folder, source, std::move(reason), kind});
}
} // namespace

void CompanionPackFolderReader::recordSkip(CompanionPackLoadResult& into, CompanionPackSkip skipped)
{
    qCWarning(lcPacks).noquote() << "skipping companion pack" << skipped.folder << "-"
                                 << QString::fromStdString(skipped.reason);
    into.skipped.push_back(std::move(skipped));
}

CompanionPackFolderReader::CompanionPackFolderReader(QString folder, CompanionPackSource source,
                                                     const CompanionManifestCache& manifests)
    : m_folder(std::move(folder)), m_source(source), m_manifests(manifests)
{
}

std::optional<QStringList> CompanionPackFolderReader::visibleEntries(std::string& failure) const
{
    std::error_code error;
    fs::directory_iterator entries(fs::path(QFile::encodeName(m_folder).toStdString()), error);
    QStringList names;
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const QString name =
            QFile::decodeName(QByteArray::fromStdString(entries->path().filename().string()));
        if (!name.startsWith(QLatin1Char('.')))
            names.append(name);
    }
    if (error) {
        failure = "cannot list the folder: " + error.message();
        return std::nullopt;
    }
    // The file system's own order differs between machines; by name, the winner among two
    // copies of one pack in the same folder is the same everywhere.
    names.sort();
    return names;
}

void CompanionPackFolderReader::read(CompanionPackLoadResult& into) const
{
    if (!CompanionPackFiles::entryExists(m_folder))
        return;
    std::string failure;
    const auto names = visibleEntries(failure);
    if (!names) {
        // Only this catalog's packs are lost; the other catalog is read all the same.
        skip(into, m_folder, m_source, failure, CompanionPackError::Kind::unreadable);
        return;
    }
    for (const QString& name : *names) {
        const QString entry = m_folder + QLatin1Char('/') + name;
        const auto packFolder = PathContainment::resolve(m_folder, name);
        if (!packFolder) {
            skip(into, entry, m_source, "the pack folder links outside " + m_folder.toStdString(),
                 CompanionPackError::Kind::outsidePack);
            continue;
        }
        if (!QFileInfo(*packFolder).isDir())
            continue; // plain files beside the packs are not packs
        if (!CompanionPackFiles::entryExists(*packFolder + QLatin1Char('/') + kManifestFile)) {
            skip(into, entry, m_source, "no manifest.json", std::nullopt);
            continue;
        }
        try {
            into.packs.push_back(readPack(*packFolder, m_source, m_manifests));
        } catch (const CompanionPackError& error) {
            skip(into, entry, m_source, error.what(), error.kind());
        }
    }
}

CompanionPack CompanionPackFolderReader::readPack(const QString& packFolder, CompanionPackSource source,
                                                  const CompanionManifestCache& manifests)
{
    const QString manifestFile = packFolder + QLatin1Char('/') + kManifestFile;
    const QByteArray bytes = CompanionPackFiles::readDocument(packFolder, kManifestFile);
    CompanionPackManifest manifest;
    try {
        manifest = CompanionPackManifest::decode(manifests.document(manifestFile, bytes));
    } catch (const JsonDecodeError& error) {
        throw CompanionPackError(CompanionPackError::Kind::malformed, manifestFile, error.path(),
                                 error.reason());
    }
    CompanionPack pack(std::move(manifest), source, QUrl::fromLocalFile(packFolder));
    if (auto error = findFileOutsidePack(pack))
        throw *error;
    return pack;
}

std::optional<CompanionPackError> CompanionPackFolderReader::findFileOutsidePack(const CompanionPack& pack)
{
    for (const auto& [member, name] : companionPackFileNames(pack.manifest())) {
        if (!pack.resolveFile(name)) {
            return CompanionPackError(CompanionPackError::Kind::outsidePack,
                                      pack.rootURL().toLocalFile() + QLatin1Char('/') + kManifestFile, member,
                                      "\"" + name.toStdString() + "\" leaves the pack folder");
        }
    }
    return std::nullopt;
}

} // namespace plumora
