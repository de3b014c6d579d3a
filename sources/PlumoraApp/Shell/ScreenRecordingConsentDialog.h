#pragma once

#include "PlumoraPlatformKit/Permissions/ScreenRecordingGrant.h"

#include <QObject>

namespace plumora {

// Our own question before the first capture of the screen: the desktop asks nothing itself.
class ScreenRecordingConsentDialog final : public QObject, public ScreenRecordingConsent
{
    Q_OBJECT

public:
    static constexpr auto title = "Allow Screen Recording?";
    static constexpr auto text =
        "Fablewisp can save photos and short videos of your screen with your companion "
        "on it, and show the companion your screen when you ask it to look. Captures "
        "stay on this computer unless you share them.";

    using QObject::QObject;
    QCoro::Task<bool> askScreenRecordingConsent() override;
};

} // namespace plumora
