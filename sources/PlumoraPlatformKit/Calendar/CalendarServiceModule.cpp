#include "PlumoraPlatformKit/Calendar/CalendarServiceModule.h"

#include "PlumoraPlatformKit/Calendar/CalendarServiceLibrary.h"

namespace plumora {

CalendarServiceModule::CalendarServiceModule(QString path)
    : m_module(std::move(path), QStringLiteral("The calendar module"))
{
}

CalendarServiceLibrary* CalendarServiceModule::library()
{
    return m_module.load<CalendarServiceLibrary>();
}

} // namespace plumora
