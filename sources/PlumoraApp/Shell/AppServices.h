#pragma once

namespace plumora {

class AppPaths;
class Clock;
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
};

} // namespace plumora
