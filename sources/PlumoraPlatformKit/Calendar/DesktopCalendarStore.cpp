#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"

#include "PlumoraPlatformKit/Calendar/CalendarServiceLibrary.h"
#include "PlumoraPlatformKit/Calendar/CalendarServiceModule.h"
#include "PlumoraPlatformKit/Calendar/CalendarServiceVisit.h"
#include "PlumoraPlatformKit/Logging.h"

#include <qcoro/qcorofuture.h>

namespace plumora {

DesktopCalendarStore::DesktopCalendarStore(std::shared_ptr<CalendarServiceModule> module,
                                           std::chrono::milliseconds timeout, QObject* parent)
    : CalendarStore(parent), m_module(std::move(module)), m_timeout(timeout)
{
}

DesktopCalendarStore::~DesktopCalendarStore() = default;

QCoro::Task<std::optional<std::vector<CalendarEvent>>> DesktopCalendarStore::events(QDateTime start,
                                                                                    QDateTime end)
{
    using Answer = std::optional<std::vector<CalendarEvent>>;
    CalendarServiceLibrary* service = m_module->library();
    if (!service)
        co_return std::nullopt;
    QFuture<Answer> answer = visitCalendarService<Answer>(
        this, m_timeout, [service, start, end] { return service->events(start, end); }, std::nullopt,
        [] { qCWarning(lcPlatform) << "The calendar service did not answer in time"; });
    co_return co_await answer;
}

} // namespace plumora
