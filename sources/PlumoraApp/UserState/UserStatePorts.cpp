#include "PlumoraApp/UserState/UserStatePorts.h"

namespace plumora {

UserStateProgressionPort::~UserStateProgressionPort() = default;
EngagementSessionsPort::~EngagementSessionsPort() = default;
EngagementGreetingHost::~EngagementGreetingHost() = default;

} // namespace plumora
