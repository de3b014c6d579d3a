#include "PlumoraApp/Nook/NookRoomModel.h"

#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"

namespace plumora {

NookRoomModel::NookRoomModel(Parts parts, QObject* parent)
    : QObject(parent), m_store(parts.store), m_presentation(parts.presentation), m_actions(parts.actions),
      m_assets(std::move(parts.resources))
{
    connect(&parts.store, &NookCustomizationStore::activeNookChanged, this, &NookRoomModel::roomChanged);
    connect(&parts.store, &NookCustomizationStore::nookCustomizationStateByUserKeyChanged, this,
            &NookRoomModel::roomChanged);
    connect(&parts.presentation, &NookPresentationModel::selectedNookFurnitureItemIDChanged, this,
            &NookRoomModel::roomChanged);
}

NookRoomModel::~NookRoomModel() = default;

PlumoraNookScene NookRoomModel::scene() const
{
    return m_store.activeNookScene();
}

PlumoraCompanionNookCustomizationState NookRoomModel::state() const
{
    return m_store.activeNookState();
}

NookImageSizes NookRoomModel::imageSizes()
{
    return [this](const PlumoraNookResource& resource) -> std::optional<QSizeF> {
        const std::optional<QImage> image = m_assets.image(resource.name, resource.subdirectory);
        if (!image)
            return std::nullopt;
        return QSizeF(image->size());
    };
}

QUrl NookRoomModel::artSource(const PlumoraNookResource& resource)
{
    return NookSceneImageSource::source(resource.name, resource.subdirectory);
}

bool NookRoomModel::customisable() const
{
    const PlumoraNookScene active = scene();
    return !active.slotList.empty() && !active.furnitureItems.empty();
}

} // namespace plumora
