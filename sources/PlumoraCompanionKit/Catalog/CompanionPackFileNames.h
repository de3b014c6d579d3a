#pragma once

#include "PlumoraCompanionKit/Models/CompanionPackManifest.h"

#include <string>
#include <utility>
#include <vector>

namespace plumora {

// Every file name a manifest gives relative to the pack folder, with the member that names it
// ("rendering.spine.textureFiles[1]"), so each can be checked before the pack is offered.
std::vector<std::pair<std::string, QString>> companionPackFileNames(const CompanionPackManifest& manifest);

} // namespace plumora
