#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class Clock;

// The note of the day on its paper card beside the companion: presenting while the card is up,
// idle otherwise. Every scheduling and reset starts a new generation, so an older dismissal that
// wakes (also one cut short by a cancellation) changes nothing. Main thread.
class MotivationalNoteSession : public QObject, public ChatTurnNoteCard
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the reminders composition")
    Q_PROPERTY(bool presenting READ presenting NOTIFY phaseChanged)
    // The note on show; empty while idle.
    Q_PROPERTY(QString note READ note NOTIFY phaseChanged)

public:
    // It outlives the session.
    struct Parts
    {
        Clock& clock;
    };

    explicit MotivationalNoteSession(Parts parts, QObject* parent = nullptr);
    ~MotivationalNoteSession() override;

    bool presenting() const override { return m_note.has_value(); }
    QString note() const { return m_note.value_or(QString()); }
    quint64 generation() const { return m_generation; }

    void scheduleIdle(double seconds, std::optional<QString> presenting) override;
    // A click on the card: it goes at once.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void phaseChanged();

private:
    void setNote(std::optional<QString> note);

    // The note while presenting.
    std::optional<QString> m_note;
    quint64 m_generation = 0;
    // Declared last: its task reads the state above.
    SerialTask m_dismissal;
};

} // namespace plumora
