#pragma once

namespace plumora {

class AppPaths;
class Clock;
struct PlatformServices;
struct PlumoraAppConfiguration;
class RandomSource;
class UserDefaults;

// The services start-up builds once and hands to the application; production passes the real
// ones, tests their doubles. The referenced objects outlive everything that holds this.
struct AppServices
{
    Clock& clock;
    RandomSource& random;
    const AppPaths& paths;
    UserDefaults& userDefaults;
    PlatformServices& platform;
    // The runtime configuration and feature flags start-up resolved, for the parts built later.
    PlumoraAppConfiguration& configuration;
};

} // namespace plumora
