#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"

#include "PlumoraApp/Nook/NookRooms.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

namespace plumora::PlumoraNookSceneCatalog {

const std::set<QString>& zuvaRoomCompanionIDs()
{
    static const std::set<QString> ids{QStringLiteral("zuva"), QStringLiteral("dizo")};
    return ids;
}

const std::set<QString>& snuggletsRoomCompanionIDs()
{
    static const std::set<QString> ids = [] {
        const QStringList packs = CompanionFamilies::packIDs(CompanionFamilies::snuggletsFamilyID);
        return std::set<QString>(packs.begin(), packs.end());
    }();
    return ids;
}

const std::set<QString>& doruRoomCompanionIDs()
{
    static const std::set<QString> ids{QStringLiteral("doru")};
    return ids;
}

const std::set<QString>& vavadRoomCompanionIDs()
{
    static const std::set<QString> ids{QStringLiteral("vavad")};
    return ids;
}

const std::set<QString>& wrenloRoomCompanionIDs()
{
    static const std::set<QString> ids{QStringLiteral("wrenlo")};
    return ids;
}

const std::set<QString>& quilletRoomCompanionIDs()
{
    static const std::set<QString> ids{QStringLiteral("quillet")};
    return ids;
}

const std::vector<PlumoraNookScene>& allScenes()
{
    static const std::vector<PlumoraNookScene> scenes{
        NookRooms::briskoBedroom(),
        NookRooms::zuvaRoom(),
        NookRooms::snuggletsRoom(),
        NookRooms::doruRoom(),
        NookRooms::vavadRoom(),
        NookRooms::wrenloRoom(),
        NookRooms::quilletRoom(),
        NookRooms::plainScene(QStringLiteral("rainy-forest"), QStringLiteral("Rainy Forest"),
                              QStringLiteral("Soft canopy hideaway"), QStringLiteral("NookRainyForest"),
                              {0.52, 0.66}),
        NookRooms::plainScene(QStringLiteral("sunflower-field"), QStringLiteral("Sunflower Field"),
                              QStringLiteral("Bright slow afternoon"), QStringLiteral("NookSunflowerField"),
                              {0.52, 0.66}),
        NookRooms::plainScene(QStringLiteral("mushroom-castle"), QStringLiteral("Mushroom Castle"),
                              QStringLiteral("Tiny storybook fort"), QStringLiteral("NookMushroomCastle"),
                              {0.52, 0.65}),
        NookRooms::plainScene(QStringLiteral("crisplet-parade"), QStringLiteral("Crisplet Parade"),
                              QStringLiteral("Snack parade perch"), QStringLiteral("NookCrispletParade"),
                              {0.52, 0.65}),
    };
    return scenes;
}

const std::map<QString, std::set<QString>>& exclusiveSceneCompanionIDs()
{
    static const std::map<QString, std::set<QString>> table{
        {QStringLiteral("zuva-room"), zuvaRoomCompanionIDs()},
        {QStringLiteral("snugglets-room"), snuggletsRoomCompanionIDs()},
        {QStringLiteral("doru-room"), doruRoomCompanionIDs()},
        {QStringLiteral("vavad-room"), vavadRoomCompanionIDs()},
        {QStringLiteral("wrenlo-room"), wrenloRoomCompanionIDs()},
        {QStringLiteral("quillet-room"), quilletRoomCompanionIDs()},
    };
    return table;
}

std::optional<QString> exclusiveSceneID(const QString& companionID)
{
    for (const auto& [sceneID, companions] : exclusiveSceneCompanionIDs())
        if (companions.contains(companionID))
            return sceneID;
    return std::nullopt;
}

std::vector<PlumoraNookScene> scenes(const QString& companionID)
{
    const std::optional<QString> own = exclusiveSceneID(companionID);
    std::vector<PlumoraNookScene> offered;
    for (const PlumoraNookScene& candidate : allScenes()) {
        const bool exclusive = exclusiveSceneCompanionIDs().contains(candidate.id);
        if (own ? candidate.id == *own : !exclusive)
            offered.push_back(candidate);
    }
    return offered;
}

const PlumoraNookScene& scene(const QString& sceneID)
{
    for (const PlumoraNookScene& candidate : allScenes())
        if (candidate.id == sceneID)
            return candidate;
    return allScenes().front();
}

} // namespace plumora::PlumoraNookSceneCatalog
