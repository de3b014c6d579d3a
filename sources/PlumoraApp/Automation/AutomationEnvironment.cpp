#include "PlumoraApp/Automation/AutomationEnvironment.h"

namespace plumora::AutomationEnvironment {

namespace {
std::optional<QString> path(const QProcessEnvironment& environment, const char* key)
{
    const QString value = environment.value(QString::fromLatin1(key));
    return value.isEmpty() ? std::nullopt : std::optional(value);
}
} // namespace

std::optional<QString> sharedMenuStatusFile(const QProcessEnvironment& environment)
{
    return path(environment, sharedMenuStatusFileKey);
}

std::optional<QString> cameraStatusFile(const QProcessEnvironment& environment)
{
    return path(environment, cameraStatusFileKey);
}

std::optional<QString> overlayStatusFile(const QProcessEnvironment& environment)
{
    return path(environment, overlayStatusFileKey);
}

ActivityProbeChoice activityProbeChoice(const QProcessEnvironment& environment)
{
    const QString family = environment.value(QString::fromLatin1(activityFamilyKey)).trimmed();
    const QString mode = environment.value(QString::fromLatin1(activityModeKey)).trimmed();
    return {.familyID = family.isEmpty() ? std::nullopt : std::optional(family),
            .mode =
                mode == QLatin1String("creator") ? ActivityProbeMode::creator : ActivityProbeMode::reviewed};
}

} // namespace plumora::AutomationEnvironment
