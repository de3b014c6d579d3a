#include "PlumoraCompanionKit/Catalog/CompanionPackFileNames.h"

namespace plumora {

namespace {
std::string indexed(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}
} // namespace

std::vector<std::pair<std::string, QString>> companionPackFileNames(const CompanionPackManifest& manifest)
{
    std::vector<std::pair<std::string, QString>> names;
    if (manifest.rendering && manifest.rendering->spine) {
        const auto& spine = *manifest.rendering->spine;
        names.emplace_back("rendering.spine.skeletonFile", spine.skeletonFile);
        names.emplace_back("rendering.spine.atlasFile", spine.atlasFile);
        for (std::size_t index = 0; index < spine.textureFiles.size(); ++index)
            names.emplace_back(indexed("rendering.spine.textureFiles", index), spine.textureFiles[index]);
        if (spine.previewImageFile)
            names.emplace_back("rendering.spine.previewImageFile", *spine.previewImageFile);
    }
    if (manifest.service) {
        const auto& audio = manifest.service->staticAudio;
        for (std::size_t index = 0; index < audio.size(); ++index)
            names.emplace_back(indexed("service.staticAudio", index) + ".url", audio[index].url);
    }
    return names;
}

} // namespace plumora
