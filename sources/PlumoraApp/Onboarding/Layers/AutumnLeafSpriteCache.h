#pragma once

#include <QUrl>

#include <optional>

namespace plumora::AutumnLeafSpriteCache {

// The pack's own autumn leaf ("accessory-icons/autumn_leaf--orange.png" under its root), as the
// address of a file that decodes; kept per pack root once found. A pack without one is looked
// up again next time (it may still be on its way), and none leaves the symbol in its place.
std::optional<QUrl> image(const std::optional<QString>& packRoot);

} // namespace plumora::AutumnLeafSpriteCache
