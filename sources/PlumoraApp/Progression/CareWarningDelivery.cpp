#include "PlumoraApp/Progression/CareWarningDelivery.h"

#include "PlumoraAppSupport/Task.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

namespace plumora {

void deliverCareWarning(Clock& clock, UserNotifications& notifications, const UserNotification& warning)
{
    QPointer<UserNotifications> target(&notifications);
    startTask(clock, &notifications, QStringLiteral("care warning"),
              [target, warning](TaskContext) -> QCoro::Task<> {
                  const UserNotification shown = warning;
                  const QPointer<UserNotifications> service = target;
                  const bool authorized = co_await service->isAuthorized();
                  if (authorized && service)
                      service->show(shown);
              });
}

} // namespace plumora
