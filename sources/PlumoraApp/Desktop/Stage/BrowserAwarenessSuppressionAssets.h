#pragma once

#include <QUrl>

namespace plumora {

class ResourceBundle;

// The picture of the substitute figure that peeks out of the notch while browser awareness hides
// the companion: "monkey.png" in the bundle's "BrowserAwareness" folder, else at its top level.
namespace BrowserAwarenessSuppressionAssets {

// The picture's file as a URL; empty when neither place holds a readable image.
QUrl monkeyImageUrl(const ResourceBundle& bundle);
// The program's picture, found once on first use and kept for the life of the process.
QUrl monkeyImageUrl();

} // namespace BrowserAwarenessSuppressionAssets

} // namespace plumora
