#include "PlumoraApp/Rendering/Sound/PackEventAudioResolver.h"

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QFileInfo>

namespace plumora::PackEventAudioResolver {

namespace {

const std::vector<CompanionStaticAudioManifest>* eventAudioRecords(const CompanionPack* pack)
{
    if (!pack || !pack->service())
        return nullptr;
    return &pack->service()->staticAudio;
}

std::optional<QString> existingEventFile(const CompanionPack& pack,
                                         const CompanionStaticAudioManifest& record)
{
    if (record.audioType != QLatin1String("event") || !record.identifier)
        return std::nullopt;
    const std::optional<QString> path = pack.resolveFile(record.url);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> resolve(const QString& identifier, const CompanionPack* pack)
{
    const auto* records = eventAudioRecords(pack);
    if (!records)
        return std::nullopt;
    for (const CompanionStaticAudioManifest& record : *records) {
        if (record.identifier != identifier)
            continue;
        if (auto path = existingEventFile(*pack, record))
            return path;
    }
    return std::nullopt;
}

std::map<QString, QString> resolvedMap(const CompanionPack* pack)
{
    std::map<QString, QString> map;
    const auto* records = eventAudioRecords(pack);
    if (!records)
        return map;
    for (const CompanionStaticAudioManifest& record : *records) {
        if (auto path = existingEventFile(*pack, record))
            map[*record.identifier] = *path;
    }
    return map;
}

} // namespace plumora::PackEventAudioResolver
