#pragma once

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace plumora {

class RandomSource;

namespace NotchGlanceCommentary {

// The lines the companion may say when it glances out of the notch.
extern const std::array<std::string_view, 32> lines;

// Half the time nothing; otherwise one of the lines, each as likely.
std::optional<QString> randomNotchGlanceCommentary(RandomSource& random);

} // namespace NotchGlanceCommentary

} // namespace plumora
