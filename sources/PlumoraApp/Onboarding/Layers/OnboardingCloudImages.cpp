#include "PlumoraApp/Onboarding/Layers/OnboardingCloudImages.h"

#include "PlumoraAppSupport/ResourceBundle.h"

#include <QImage>

#include <array>

namespace plumora::OnboardingCloudImages {

Picture load(const ResourceBundle& bundle, OnboardingCloudAsset asset)
{
    const QString name = resourceName(asset);
    const QString extension = QStringLiteral("png");
    std::optional<QString> path = bundle.filePath(name, extension, QStringLiteral("Onboarding"));
    if (!path)
        path = bundle.filePath(name, extension);
    if (!path)
        return {};
    const QImage image(*path);
    if (image.isNull() || image.width() <= 0)
        return {};
    return {.url = QUrl::fromLocalFile(*path), .aspect = double(image.height()) / image.width()};
}

const Picture& picture(OnboardingCloudAsset asset)
{
    static const std::array<Picture, 3> pictures = [] {
        const std::optional<ResourceBundle> bundle =
            PlumoraAppResourceBundle::locate(PlumoraAppResourceBundle::candidateFolders());
        if (!bundle)
            return std::array<Picture, 3>{};
        return std::array<Picture, 3>{load(*bundle, OnboardingCloudAsset::one),
                                      load(*bundle, OnboardingCloudAsset::two),
                                      load(*bundle, OnboardingCloudAsset::three)};
    }();
    return pictures[static_cast<std::size_t>(asset)];
}

} // namespace plumora::OnboardingCloudImages
