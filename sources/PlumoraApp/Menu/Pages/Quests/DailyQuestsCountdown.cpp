#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"

#include "PlumoraApp/Menu/Pages/Quests/QuestsIntervalText.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/UserCalendar.h"

namespace plumora {

DailyQuestsCountdown::DailyQuestsCountdown(const Parts& parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_calendar(parts.calendar), m_timer(parts.clock)
{
    redraw();
}

void DailyQuestsCountdown::setActive(bool active)
{
    if (active == this->active())
        return;
    if (active) {
        // The schedule runs from the moment the note is built.
        redraw();
        m_timer.startRepeating(redrawInterval, [this] { redraw(); });
    } else {
        m_timer.stop();
    }
    Q_EMIT activeChanged();
}

void DailyQuestsCountdown::redraw()
{
    const QString text = questsResetCountdownText(m_clock.now(), m_calendar.timeZone());
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace plumora
