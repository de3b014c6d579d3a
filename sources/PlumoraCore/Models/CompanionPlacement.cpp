#include "PlumoraCore/Models/CompanionPlacement.h"

namespace plumora::CompanionPlacements {

std::optional<CompanionPlacement> fromRawValue(const QString& text)
{
    return enumFromText<CompanionPlacement>(text.toStdString());
}

QString rawValue(CompanionPlacement placement)
{
    return QString::fromStdString(enumText(placement));
}

QString displayName(CompanionPlacement placement)
{
    switch (placement) {
    case CompanionPlacement::notch:
        return QStringLiteral("Notch");
    case CompanionPlacement::desktop:
        return QStringLiteral("Desktop");
    }
    return {};
}

} // namespace plumora::CompanionPlacements
