#pragma once

#include "PlumoraPlatformKit/Notifications/UserNotifications.h"

namespace plumora {

class Clock;

// Shows a care warning once the desktop is known to show notifications; one it cannot show is
// lost quietly (the warning's stamp is set all the same). Returns at once.
void deliverCareWarning(Clock& clock, UserNotifications& notifications, const UserNotification& warning);

} // namespace plumora
