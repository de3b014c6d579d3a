#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace plumora {

class CompanionPack;
class NativeSpineScene;

// Which companions perform the desktop gags, and the dance clips a pack's special events offer.
namespace DesktopGagPolicy {

// The pack ids whose companion performs gags: exactly "doru", compared case-sensitively.
const QSet<QString>& supportedPackIDs();
bool isSupported(const CompanionPack* pack);
// The pack's special events whose lower-cased name holds "danc" or "music" and that `scene` can
// play, in the manifest's order (duplicates kept); empty without a pack or a scene.
QStringList danceClips(const CompanionPack* pack, const NativeSpineScene* scene);

} // namespace DesktopGagPolicy

} // namespace plumora
