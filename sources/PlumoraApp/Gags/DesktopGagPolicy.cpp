#include "PlumoraApp/Gags/DesktopGagPolicy.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora::DesktopGagPolicy {

const QSet<QString>& supportedPackIDs()
{
    static const QSet<QString> ids{QStringLiteral("doru")};
    return ids;
}

bool isSupported(const CompanionPack* pack)
{
    return pack && supportedPackIDs().contains(pack->id());
}

QStringList danceClips(const CompanionPack* pack, const NativeSpineScene* scene)
{
    QStringList clips;
    if (!pack || !scene || !pack->manifest().animations || !pack->manifest().animations->specialEvents)
        return clips;
    for (const auto& entry : *pack->manifest().animations->specialEvents) {
        const QString lower = entry.animation.toLower();
        if ((lower.contains(QStringLiteral("danc")) || lower.contains(QStringLiteral("music"))) &&
            scene->containsAnimation(entry.animation))
            clips.append(entry.animation);
    }
    return clips;
}

} // namespace plumora::DesktopGagPolicy
