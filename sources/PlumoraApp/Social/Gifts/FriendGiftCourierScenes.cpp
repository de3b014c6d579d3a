#include "PlumoraApp/Social/Gifts/FriendGiftCourierScenes.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

FriendGiftCourierScenes::FriendGiftCourierScenes(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

FriendGiftCourierScenes::~FriendGiftCourierScenes()
{
    cancelLoads();
}

void FriendGiftCourierScenes::cancelLoads()
{
    for (const auto& flag : m_inFlight)
        flag->store(true);
    m_inFlight.clear();
}

QCoro::Task<std::shared_ptr<NativeSpineScene>> FriendGiftCourierScenes::load(TaskContext context,
                                                                             QString packID)
{
    const auto& packs = m_parts.companionScene.packs();
    const auto found = std::find_if(packs.begin(), packs.end(),
                                    [&packID](const CompanionPack& pack) { return pack.id() == packID; });
    if (found == packs.end() || !m_parts.sceneLoading)
        co_return std::shared_ptr<NativeSpineScene>();
    const CompanionPack copy = *found;
    auto cancellation = std::make_shared<std::atomic_bool>(false);
    m_inFlight.push_back(cancellation);
    QPointer<FriendGiftCourierScenes> alive(this);
    LoadedSpineSceneState loaded;
    try {
        loaded = co_await m_parts.sceneLoading->loadSceneState(copy, cancellation);
    } catch (...) {
        // A courier without its skeleton is drawn from its picture; nothing else depends on it.
        loaded = {};
    }
    if (!alive)
        co_return std::shared_ptr<NativeSpineScene>();
    std::erase(m_inFlight, cancellation);
    if (cancellation->load() || context.isCancelled() || !loaded.scene)
        co_return std::shared_ptr<NativeSpineScene>();
    QHash<QString, double> lengths;
    for (const QString& name : loaded.scene->runtimeAnimationNames())
        lengths.insert(name, loaded.scene->duration(name));
    m_clipLengths.insert(packID, std::move(lengths));
    co_return loaded.scene;
}

FriendGiftClipLength FriendGiftCourierScenes::clipLength(const QString& packID) const
{
    const CompanionPack* selected = m_parts.companionScene.selectedPack();
    if (const std::shared_ptr<NativeSpineScene> scene = m_parts.companionScene.companionScene();
        scene && selected && selected->id() == packID)
        return [scene](const QString& name) -> std::optional<double> { return scene->duration(name); };
    const auto kept = m_clipLengths.constFind(packID);
    if (kept == m_clipLengths.cend())
        return {};
    return [lengths = *kept](const QString& name) -> std::optional<double> {
        const auto length = lengths.constFind(name);
        return length == lengths.cend() ? std::nullopt : std::optional<double>(*length);
    };
}

} // namespace plumora
