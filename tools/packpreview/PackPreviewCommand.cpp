#include "PackPreviewCommand.h"

#include "PlumoraApp/Rendering/Preview/CompanionPackPreviewExporter.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QSaveFile>

namespace plumora::packpreview {

const char* const usage =
    "usage: packpreview --pack <folder> [--output <file inside the pack>] [--size <pixels>]\n"
    "                   [--time <seconds>] [--update-manifest]\n"
    "       packpreview --pack <folder> --accessory <id> --variation <id> --skin <reference>...\n"
    "                   [--suppress <slot>...] [--size <pixels>] [--time <seconds>]\n";

ParsedArguments parseArguments(const QStringList& arguments)
{
    PackPreviewRequest request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        if (option == QLatin1String("--update-manifest")) {
            request.updateManifest = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return {std::nullopt, option + QStringLiteral(" needs a value")};
        const QString value = arguments[++i];
        bool number = true;
        if (option == QLatin1String("--pack"))
            request.packFolder = value;
        else if (option == QLatin1String("--output"))
            request.output = value;
        else if (option == QLatin1String("--size"))
            request.pixels = value.toInt(&number);
        else if (option == QLatin1String("--time"))
            request.sampleTime = value.toDouble(&number);
        else if (option == QLatin1String("--accessory"))
            request.accessoryID = value;
        else if (option == QLatin1String("--variation"))
            request.variationID = value;
        else if (option == QLatin1String("--skin"))
            request.skinReferences.append(value);
        else if (option == QLatin1String("--suppress"))
            request.suppressedSlots.insert(value);
        else
            return {std::nullopt, QStringLiteral("unknown option ") + option};
        if (!number)
            return {std::nullopt, option + QStringLiteral(" takes a number, not ") + value};
    }
    if (request.packFolder.isEmpty())
        return {std::nullopt, QStringLiteral("--pack is required")};
    if (request.pixels < 16 || request.pixels > 4096)
        return {std::nullopt, QStringLiteral("--size must lie between 16 and 4096 pixels")};
    const bool accessory = !request.accessoryID.isEmpty() || !request.variationID.isEmpty();
    if (accessory &&
        (request.accessoryID.isEmpty() || request.variationID.isEmpty() || request.skinReferences.isEmpty()))
        return {std::nullopt, QStringLiteral("an accessory icon needs --accessory, --variation and --skin")};
    if (accessory && request.updateManifest)
        return {std::nullopt, QStringLiteral("--update-manifest is for the pack's preview only")};
    return {request, {}};
}

QString runPackPreview(const PackPreviewRequest& request)
{
    const CompanionPack pack =
        CompanionPackFolderReader::readPack(request.packFolder, CompanionPackSource::project);
    const CompanionPreviewStyle style(request.pixels, request.pixels, request.sampleTime);
    if (!request.accessoryID.isEmpty())
        return CompanionPackPreviewExporter::writeAccessoryPreview(
                   pack, request.accessoryID, request.variationID, request.skinReferences,
                   request.suppressedSlots, style)
            .toLocalFile();

    const QString written =
        CompanionPackPreviewExporter::writeNormalizedPreview(pack, request.output, style).toLocalFile();
    if (request.updateManifest) {
        const CompanionPackManifest manifest =
            CompanionPackPreviewExporter::refreshedManifest(pack, request.output);
        const QString path = request.packFolder + QStringLiteral("/manifest.json");
        QSaveFile file(path);
        const QByteArray bytes = QByteArray::fromStdString(manifest.encode().dump(2)) + '\n';
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw IoError(path, file.errorString());
    }
    return written;
}

} // namespace plumora::packpreview
