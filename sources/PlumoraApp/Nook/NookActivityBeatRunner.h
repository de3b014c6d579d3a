#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class Clock;
class NookActivityBeats;
class NookRoomModel;

// Runs the companion's beats while an overlay view shows its room: one loop for the room and
// companion on screen, replaced when either changes and cancelled when the last view goes.
class NookActivityBeatRunner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    struct Parts
    {
        NookRoomModel& room;
        NookActivityBeats& beats;
        Clock& clock;
    };

    explicit NookActivityBeatRunner(Parts parts, QObject* parent = nullptr);
    ~NookActivityBeatRunner() override;

    // An overlay view came on screen or went.
    Q_INVOKABLE void overlayShown();
    Q_INVOKABLE void overlayHidden();
    // At least one overlay view shows the room.
    bool shown() const { return m_shownViews > 0; }
    bool running() const { return m_loop.isRunning(); }
    // The running loop's room and companion, "<sceneID>-<companionID>"; empty while none runs.
    const QString& runningKey() const { return m_runningKey; }

Q_SIGNALS:
    // The first view came or the last one went.
    void shownChanged();

private:
    QString loopKey() const;
    void restartIfKeyChanged();
    void startLoop();

    NookRoomModel& m_room;
    NookActivityBeats& m_beats;
    int m_shownViews = 0;
    QString m_runningKey;
    // Last: its cancellation on destruction still finds the state above.
    SerialTask m_loop;
};

} // namespace plumora
