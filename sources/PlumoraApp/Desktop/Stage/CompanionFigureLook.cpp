#include "PlumoraApp/Desktop/Stage/CompanionFigureLook.h"

#include "PlumoraApp/Desktop/Stage/CompanionFigureMotion.h"
#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"

#include <cmath>

namespace plumora {

namespace {

QDateTime figureDateFromReferenceSeconds(double seconds)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference.addMSecs(qint64(std::llround(seconds * 1000)));
}

CompanionMotionProfile namedFigureProfile(const QString& name)
{
    if (name == QLatin1String("suspended"))
        return CompanionMotionProfile::suspended();
    if (name == QLatin1String("walking"))
        return CompanionMotionProfile::walking();
    // Standing still: the selector's cards.
    if (name == QLatin1String("still"))
        return {};
    return CompanionMotionProfile::idle();
}

} // namespace

CompanionFigureLook::CompanionFigureLook(QObject* parent) : QObject(parent) {}

QString CompanionFigureLook::picture(bool hasScene, bool allowsMissingSceneFallback,
                                     const QUrl& previewSource) const
{
    switch (CompanionFigureMotion::picture(hasScene, allowsMissingSceneFallback, !previewSource.isEmpty())) {
    case CompanionFigurePicture::scene:
        return QStringLiteral("scene");
    case CompanionFigurePicture::preview:
        return QStringLiteral("preview");
    case CompanionFigurePicture::symbol:
        return QStringLiteral("symbol");
    case CompanionFigurePicture::nothing:
        break;
    }
    return QStringLiteral("nothing");
}

QVariantMap CompanionFigureLook::transform(const QString& profile, bool hasScene, double t) const
{
    const CompanionFigureTransform value =
        CompanionFigureMotion::transform(namedFigureProfile(profile), hasScene, t);
    return {{QStringLiteral("yOffset"), value.yOffset},
            {QStringLiteral("rotation"), value.rotationDegrees},
            {QStringLiteral("scale"), value.scale}};
}

QString CompanionFigureLook::avatarProfile(bool isWalking, bool isSuspended) const
{
    if (isSuspended)
        return QStringLiteral("suspended");
    return isWalking ? QStringLiteral("walking") : QStringLiteral("idle");
}

double CompanionFigureLook::symbolPointSize(double width, double height) const
{
    return CompanionFigureMotion::symbolPointSize(QSizeF(width, height));
}

double CompanionFigureLook::avatarShadowOpacity(bool hasScene) const
{
    return CompanionFigureMotion::avatarShadowOpacity(hasScene);
}

QVariantMap CompanionFigureLook::portalStyle(bool hasTransition, bool toNotch, double startedAtSeconds,
                                             double duration, double renderSeconds) const
{
    std::optional<CompanionPlacementTransition> transition;
    if (hasTransition) {
        transition = CompanionPlacementTransition{toNotch ? CompanionPlacementTransitionDirection::toNotch
                                                          : CompanionPlacementTransitionDirection::fromNotch,
                                                  figureDateFromReferenceSeconds(startedAtSeconds), duration};
    }
    const DesktopPortalAvatarStyle style =
        DesktopPortalAvatarStyle::resolve(transition, figureDateFromReferenceSeconds(renderSeconds));
    return {{QStringLiteral("scale"), style.scale},
            {QStringLiteral("blur"), style.blur},
            {QStringLiteral("opacity"), style.opacity},
            {QStringLiteral("shadowOpacity"), style.shadowOpacity},
            {QStringLiteral("shadowBlur"), style.shadowBlur}};
}

} // namespace plumora
