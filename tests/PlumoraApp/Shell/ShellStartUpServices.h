#pragma once

#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

#include <QNetworkAccessManager>

namespace plumora::testing {

// What start-up hands the shell beside the model, on a test's terms: analytics without a project
// token (it sends nothing), a journal in the test's own folder and the secret stores' count of
// writes. It outlives the shell built over it.
struct ShellStartUpServices
{
    ShellStartUpServices(Clock& clock, const AppPaths& paths)
        : analytics(AnalyticsSettings{}, network, clock), diagnostics(paths, nullptr)
    {
    }

    // The shell's parts over `model`, as the program lists them.
    ShellModelParts partsOf(AppModel& model)
    {
        return appModelShellParts(model, analytics, diagnostics, secretWrites);
    }

    QNetworkAccessManager network;
    PostHogAnalyticsService analytics;
    PlumoraDiagnosticsStore diagnostics;
    PendingSecretWrites secretWrites;
};

} // namespace plumora::testing
