#include "PlumoraApp/DesignSystem/BrandArt.h"

#include "PlumoraAppSupport/ResourceBundle.h"

namespace plumora {

QUrl BrandArt::menuBarGlyph() const
{
    return PlumoraAppResourceBundle::bundle()
        .url(QStringLiteral("FablewispIconBar"), QStringLiteral("svg"), QStringLiteral("Brand"))
        .value_or(QUrl());
}

QUrl BrandArt::applicationIcon() const
{
    return PlumoraAppResourceBundle::bundle()
        .url(QStringLiteral("FablewispIcon"), QStringLiteral("png"), QStringLiteral("Brand"))
        .value_or(QUrl());
}

} // namespace plumora
