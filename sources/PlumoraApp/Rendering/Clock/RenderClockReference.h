#pragma once

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The time of the last render tick, which the stage views that animate by time read. Only a
// change notifies, so a tick invalidates exactly the views that read it and a repeated time
// none. Main thread.
class RenderClockReference : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the desktop stage")
    Q_PROPERTY(QDateTime date READ date NOTIFY dateChanged)
    // The same time as seconds since 2001-01-01 00:00 UTC, the base the looks' start times use.
    Q_PROPERTY(double seconds READ seconds NOTIFY dateChanged)

public:
    explicit RenderClockReference(const QDateTime& date, QObject* parent = nullptr);

    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date);
    double seconds() const;

Q_SIGNALS:
    void dateChanged();

private:
    QDateTime m_date;
};

} // namespace plumora
