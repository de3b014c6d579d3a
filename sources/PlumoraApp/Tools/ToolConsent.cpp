#include "PlumoraApp/Tools/ToolConsent.h"

#include "PlumoraAppSupport/UserDefaults.h"

#include <qcoro/qcorosignal.h>

namespace plumora {

ToolConsent::ToolConsent(UserDefaults& defaults, QObject* parent) : QObject(parent), m_defaults(defaults) {}

ToolConsent::Question ToolConsent::calendarQuestion()
{
    return {QStringLiteral("calendar_full_access"), QStringLiteral("Let Fablewisp read your calendar?"),
            QStringLiteral("Your companion can answer questions about your schedule by reading the events of "
                           "your calendars on this computer. It never changes them.")};
}

ToolConsent::Question ToolConsent::remindersQuestion()
{
    return {QStringLiteral("automation_reminders"), QStringLiteral("Let Fablewisp add to your task list?"),
            QStringLiteral("Your companion can add the reminders you ask for to the task list on this "
                           "computer. It never reads or changes your other tasks.")};
}

std::optional<bool> ToolConsent::decision(const QString& permission) const
{
    return m_defaults.boolean(permission);
}

QCoro::Task<bool> ToolConsent::request(Question question)
{
    while (true) {
        if (const std::optional<bool> kept = decision(question.permission))
            co_return *kept;
        if (!m_pending) {
            m_pending = question;
            emit questionChanged();
        }
        // Another question shown first is answered, then this one is asked.
        const auto [permission, allowed] = co_await qCoro(this, &ToolConsent::answered);
        if (permission == question.permission)
            co_return allowed;
    }
}

void ToolConsent::answer(bool allowed)
{
    if (!m_pending)
        return;
    const QString permission = m_pending->permission;
    m_defaults.setBoolean(permission, allowed);
    m_pending.reset();
    emit questionChanged();
    emit answered(permission, allowed);
}

} // namespace plumora
