#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The floating effects the desktop and the notch launch: each counter is incremented to launch
// one more, so a view reacts to every change rather than to a value.
class ProgressionDisplayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Incremented to launch the floating pet effect.
    Q_PROPERTY(quint64 petFloatTrigger READ petFloatTrigger NOTIFY petFloatTriggerChanged)
    // Incremented to launch a floating sleep mark on the desktop.
    Q_PROPERTY(quint64 sleepZFloatTrigger READ sleepZFloatTrigger NOTIFY sleepZFloatTriggerChanged)
    // Incremented to launch a floating sleep mark at the notch.
    Q_PROPERTY(
        quint64 notchSleepZFloatTrigger READ notchSleepZFloatTrigger NOTIFY notchSleepZFloatTriggerChanged)

public:
    explicit ProgressionDisplayModel(QObject* parent = nullptr);
    ~ProgressionDisplayModel() override;

    quint64 petFloatTrigger() const { return m_petFloatTrigger; }
    void setPetFloatTrigger(quint64 value);
    quint64 sleepZFloatTrigger() const { return m_sleepZFloatTrigger; }
    void setSleepZFloatTrigger(quint64 value);
    quint64 notchSleepZFloatTrigger() const { return m_notchSleepZFloatTrigger; }
    void setNotchSleepZFloatTrigger(quint64 value);

Q_SIGNALS:
    void petFloatTriggerChanged();
    void sleepZFloatTriggerChanged();
    void notchSleepZFloatTriggerChanged();

private:
    quint64 m_petFloatTrigger = 0;
    quint64 m_sleepZFloatTrigger = 0;
    quint64 m_notchSleepZFloatTrigger = 0;
};

} // namespace plumora
