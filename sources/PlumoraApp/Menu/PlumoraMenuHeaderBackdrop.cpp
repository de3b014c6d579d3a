#include "PlumoraApp/Menu/PlumoraMenuHeaderBackdrop.h"

namespace plumora {

std::optional<QUrl> PlumoraMenuHeaderBackdrop::videoUrl(const ResourceBundle& bundle, const QString& name,
                                                        const QString& extension)
{
    if (auto inFolder = bundle.url(name, extension, QStringLiteral("Backgrounds")))
        return inFolder;
    return bundle.url(name, extension);
}

QUrl MenuHeaderBackdropVideos::videoUrl(const QString& name, const QString& extension) const
{
    return PlumoraMenuHeaderBackdrop::videoUrl(PlumoraAppResourceBundle::bundle(), name, extension)
        .value_or(QUrl());
}

} // namespace plumora
