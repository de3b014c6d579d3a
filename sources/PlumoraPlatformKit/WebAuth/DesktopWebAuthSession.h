#pragma once

#include "PlumoraPlatformKit/WebAuth/WebAuthSession.h"

#include <qcoro/qcorotask.h>

namespace plumora {

// Linux has no embedded sign-in sheet: `authenticate` reports that it cannot start, and callers
// fall back to the default browser, which `QDesktopServices` opens through the desktop's
// handler (xdg-open or the portal).
class DesktopWebAuthSession final : public WebAuthSession
{
    Q_OBJECT

public:
    using WebAuthSession::WebAuthSession;

    QCoro::Task<QUrl> authenticate(QUrl url, QString callbackScheme) override;
    bool openInDefaultBrowser(const QUrl& url) override;
};

} // namespace plumora
