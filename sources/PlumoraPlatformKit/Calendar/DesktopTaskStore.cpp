#include "PlumoraPlatformKit/Calendar/DesktopTaskStore.h"

#include "PlumoraPlatformKit/Calendar/CalendarServiceLibrary.h"
#include "PlumoraPlatformKit/Calendar/CalendarServiceModule.h"
#include "PlumoraPlatformKit/Calendar/CalendarServiceVisit.h"
#include "PlumoraPlatformKit/Logging.h"

#include <qcoro/qcorofuture.h>

namespace plumora {

DesktopTaskStore::DesktopTaskStore(std::shared_ptr<CalendarServiceModule> module,
                                   std::chrono::milliseconds timeout, QObject* parent)
    : TaskStore(parent), m_module(std::move(module)), m_timeout(timeout)
{
}

DesktopTaskStore::~DesktopTaskStore() = default;

QCoro::Task<std::optional<QString>> DesktopTaskStore::add(TaskEntry entry)
{
    using Answer = std::optional<QString>;
    const Answer unreachable = QString::fromUtf8(CalendarServiceLibrary::taskListUnreachable);
    CalendarServiceLibrary* service = m_module->library();
    if (!service)
        co_return unreachable;
    QFuture<Answer> answer = visitCalendarService<Answer>(
        this, m_timeout, [service, entry] { return service->addTask(entry); }, unreachable,
        [] { qCWarning(lcPlatform) << "The task list did not answer in time"; });
    co_return co_await answer;
}

} // namespace plumora
