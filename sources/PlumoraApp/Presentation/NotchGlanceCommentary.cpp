#include "PlumoraApp/Presentation/NotchGlanceCommentary.h"

#include "PlumoraAppSupport/RandomSource.h"

namespace plumora::NotchGlanceCommentary {

const std::array<std::string_view, 32> lines = {
    "Just checking in.",
    "Still up here.",
    "I'm keeping watch.",
    "No rush. I've got you.",
    "Tiny hello from the notch.",
    "I'm nearby if you need me.",
    "Just a soft little check-in.",
    "Still perched up here.",
    "Quiet company, reporting in.",
    "A tiny wave from the top edge.",
    "I'm still tucked up here.",
    "Small hello. No interruption intended.",
    "Still keeping you company.",
    "Just peeking in for a second.",
    "I'm here, just lightly.",
    "Still on lookout duty.",
    "I'm keeping your spot warm up here.",
    "Little notch hello.",
    "Still nearby. Still calm.",
    "Just making sure you're not doing this alone.",
    "Still perched. Still your buddy.",
    "Small hello from the top edge.",
    "Still here. Still on your team.",
    "Quiet little wave from above.",
    "Just a soft friend check-in.",
    "Still tucked up here for you.",
    "Tiny companion status: present.",
    "Holding the perch. Holding the vibe.",
    "Just peeking in with nice manners.",
    "Still on gentle lookout duty.",
    "High-edge hello.",
    "Soft little check-in from your tiny friend.",
};

std::optional<QString> randomNotchGlanceCommentary(RandomSource& random)
{
    if (!random.chance(0.5))
        return std::nullopt;
    const auto index = static_cast<std::size_t>(random.uniformInt(0, std::int64_t(lines.size()) - 1));
    const std::string_view line = lines[index];
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace plumora::NotchGlanceCommentary
