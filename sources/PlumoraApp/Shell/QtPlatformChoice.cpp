#include "PlumoraApp/Shell/QtPlatformChoice.h"

namespace plumora {

std::optional<QByteArray> qtPlatformBeforeApplication(const QProcessEnvironment& environment)
{
    if (!environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        return std::nullopt;
    const bool waylandSession = !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                                environment.value(QStringLiteral("XDG_SESSION_TYPE"))
                                        .compare(QStringLiteral("wayland"), Qt::CaseInsensitive) == 0;
    if (waylandSession && !environment.value(QStringLiteral("DISPLAY")).isEmpty())
        return QByteArrayLiteral("xcb");
    return std::nullopt;
}

} // namespace plumora
