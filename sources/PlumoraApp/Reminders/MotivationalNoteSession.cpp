#include "PlumoraApp/Reminders/MotivationalNoteSession.h"

#include "PlumoraAppSupport/Clock.h"

namespace plumora {

MotivationalNoteSession::MotivationalNoteSession(Parts parts, QObject* parent)
    : QObject(parent), m_dismissal(parts.clock, this, QStringLiteral("motivational note dismissal"))
{
}

MotivationalNoteSession::~MotivationalNoteSession() = default;

void MotivationalNoteSession::scheduleIdle(double seconds, std::optional<QString> presenting)
{
    const quint64 generation = ++m_generation;
    if (presenting)
        setNote(std::move(presenting));
    m_dismissal.start([this, generation, seconds](TaskContext context) -> QCoro::Task<> {
        // A cancelled wait is a newer scheduling or a reset, which the generation tells.
        co_await context.sleepTolerant(plumora::seconds(seconds));
        if (m_generation == generation && m_note)
            setNote(std::nullopt);
    });
}

void MotivationalNoteSession::reset()
{
    ++m_generation;
    m_dismissal.cancel();
    setNote(std::nullopt);
}

void MotivationalNoteSession::setNote(std::optional<QString> note)
{
    if (m_note == note)
        return;
    m_note = std::move(note);
    Q_EMIT phaseChanged();
}

} // namespace plumora
