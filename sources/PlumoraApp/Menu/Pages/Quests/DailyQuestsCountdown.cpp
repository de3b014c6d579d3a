#include "PlumoraApp/Menu/Pages/Quests/DailyQuestsCountdown.h"

#include "PlumoraApp/Menu/Pages/Quests/QuestsIntervalText.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

DailyQuestsCountdown::DailyQuestsCountdown(Clock& clock, std::function<QTimeZone()> calendar, QObject* parent)
    : QObject(parent), m_clock(clock), m_calendar(std::move(calendar)), m_timer(clock)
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
    const QString text = questsResetCountdownText(m_clock.now(), m_calendar());
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace plumora
