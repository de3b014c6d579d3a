#include "PlumoraApp/UserState/UserStatePorts.h"

namespace plumora {

UserStateProgressionPort::~UserStateProgressionPort() = default;
FriendRosterFacts::~FriendRosterFacts() = default;
EngagementSessionsPort::~EngagementSessionsPort() = default;
EngagementGreetingHost::~EngagementGreetingHost() = default;

} // namespace plumora
