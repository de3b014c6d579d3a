#pragma once

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// The account the connection tests sign up and in with, on the local backend.
inline constexpr auto kAdaEmail = "ada@example.com";
inline constexpr auto kAdaPassword = "correct horse";

// What a model is built from in the hub's tests: the Sim platform, a virtual clock, in-memory
// defaults and a throwaway home.
class AppModelTestEnvironment : public ::testing::Test
{
protected:
    AppModelEnvironment environment(QStringList arguments = {QStringLiteral("fablewisp")})
    {
        return {.clock = clock,
                .random = random,
                .paths = paths,
                .defaults = *defaults,
                .platform = platform,
                .configuration = configuration,
                .overlay = overlayRelay,
                .processEnvironment = QProcessEnvironment(),
                .arguments = std::move(arguments)};
    }

    // Start-up reads the generated test packs, as the program reads its bundled ones.
    void readTestPacks()
    {
        paths = AppPaths(AppPaths::Folders{.applicationSupport = paths.applicationSupport(),
                                           .caches = paths.caches(),
                                           .config = paths.config(),
                                           .resources = QFileInfo(testPackCatalogFolder()).path(),
                                           .pictures = paths.pictures()});
    }

    QTemporaryDir root;
    VirtualClock clock;
    SeededRandomSource random{7};
    AppPaths paths = AppPaths::underRoot(root.path());
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlatformServices platform = makeSimPlatformServices(clock);
    PlumoraAppConfiguration configuration;
    // No overlay has joined unless a test joins one, as a model without a shell.
    OverlayHostRelay overlayRelay;
};

} // namespace plumora::testing
