#pragma once

// Packs for the preview tests: copies of the generated test pack and of the scene rig in a
// temporary folder (the exporter writes into them), and packs whose skeleton is missing.

#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QImage>
#include <QString>

namespace plumora::testing {

// Copies the folder `from` (recursively) into `to` and reads the pack there.
CompanionPack copiedPack(const QString& from, const QString& to);
QString pebbleFolder();
QString rigFolder();

// `pack`'s manifest and folder, with the skeleton file name pointing nowhere and the preview file
// name replaced (none removes it).
CompanionPack packWithoutSkeleton(const CompanionPack& pack, const std::optional<QString>& previewFile);

// Pixels whose alpha is above zero.
qsizetype visiblePixelCount(const QImage& image);

} // namespace plumora::testing
