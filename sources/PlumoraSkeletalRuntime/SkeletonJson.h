#pragma once

#include <memory>
#include <string_view>

namespace plumora::skeletal {

class Atlas;
class SkeletonData;

// Reads skeleton JSON. Attachments take their images from `atlas` (null: attachments have no
// regions). Throws SkeletalDataError for any malformed input; switches world space to y-down.
std::unique_ptr<SkeletonData> loadSkeletonJson(std::string_view text, const Atlas* atlas, float scale = 1.0f);

} // namespace plumora::skeletal
