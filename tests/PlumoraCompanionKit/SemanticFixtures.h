#pragma once

// Packs and scenes for the animation semantics tests: small packs made from a manifest's
// animation section, the generated family pack loaded the way the application loads it, and a
// scene answering from a table.

#include "PlumoraAppSupport/Json.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSceneFacts.h"
#include "PlumoraCompanionKit/Semantics/CompanionAnimationSemanticCatalog.h"

#include <QHash>
#include <QSet>

namespace plumora::testing {

// A pack with the minimal manifest, the given id and, when given, the animation section (and
// any other top-level members of `extra`).
CompanionPack semanticTestPack(const QString& id, const Json& animations = Json(),
                               const Json& extra = Json());

// A catalog holding exactly these names and roles, in order.
CompanionAnimationSemanticCatalog
catalogOf(const std::vector<std::pair<QString, std::vector<CompanionAnimationSemanticRole>>>& entries);

// The generated "zuva" pack of the build, loaded through the pack library, with its skeleton's
// animation names sorted as the scene reports them.
struct LoadedGeneratedPack
{
    std::optional<CompanionPack> pack;
    std::vector<QString> runtimeAnimationNames;
};
const LoadedGeneratedPack& generatedZuvaPack();

class TableSceneFacts final : public CompanionAnimationSceneFacts
{
public:
    struct Clip
    {
        double duration = 1;
        QSet<QString> bones;
    };
    QHash<QString, Clip> clips;
    QSet<QString> skeletonBones{QStringLiteral("head")};

    bool containsAnimation(const QString& name) const override { return clips.contains(name); }
    double duration(const std::optional<QString>& name) const override
    {
        return name && clips.contains(*name) ? clips[*name].duration : 0;
    }
    bool hasBone(const QString& bone) const override { return skeletonBones.contains(bone); }
    int keyedBoneCount(const QString& name) const override
    {
        return clips.contains(name) ? int(clips[name].bones.size()) : 0;
    }
    bool keysBone(const QString& name, const QString& bone) const override
    {
        return clips.contains(name) && clips[name].bones.contains(bone);
    }
};

} // namespace plumora::testing
