#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DesktopCameraRecording;

// What the recording bar shows while a video records: the blinking dot, the elapsed time, the
// area being captured and the Stop control, refreshed five times a second from the clock. It
// only reads the recording and asks it to stop.
class DesktopCameraRecordingHudModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(bool recording READ recording NOTIFY changed)
    Q_PROPERTY(bool stopping READ stopping NOTIFY changed)
    Q_PROPERTY(bool stopEnabled READ stopEnabled NOTIFY changed)
    Q_PROPERTY(QString stopTitle READ stopTitle NOTIFY changed)
    Q_PROPERTY(QString areaTitle READ areaTitle NOTIFY changed)
    Q_PROPERTY(QString areaSymbol READ areaSymbol NOTIFY changed)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY tick)
    Q_PROPERTY(bool dotLit READ dotLit NOTIFY tick)

public:
    static constexpr Duration refreshInterval = std::chrono::milliseconds(200);

    struct Elapsed
    {
        QString text;
        bool dotLit = true;
        bool operator==(const Elapsed&) const = default;
    };
    // "REC  mm:ss" since `startedAt`, and the dot lit in the first half of every second. A start
    // still to come counts as 0.
    static Elapsed elapsed(const QDateTime& startedAt, const QDateTime& now);

    struct Parts
    {
        DesktopCameraRecording& recording;
        Clock& clock;
    };

    explicit DesktopCameraRecordingHudModel(Parts parts, QObject* parent = nullptr);

    bool recording() const;
    bool stopping() const;
    bool stopEnabled() const { return recording() && !stopping(); }
    QString stopTitle() const;
    QString areaTitle() const;
    QString areaSymbol() const;
    QString elapsedText() const { return m_elapsed.text; }
    bool dotLit() const { return m_elapsed.dotLit; }

    // The Stop control: a user stop that takes the keyboard back to the overlay.
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void changed();
    void tick();

private:
    void followRecording();
    void refresh();

    DesktopCameraRecording& m_recording;
    Clock& m_clock;
    ClockTimer m_refresh;
    Elapsed m_elapsed;
};

} // namespace plumora
