#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

// The floating effects the desktop and the notch launch: each counter is incremented to launch
// one more, so a view reacts to every change rather than to a value. They are plain ints, a type
// the QML tooling knows.
class ProgressionDisplayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // Incremented to launch the floating pet effect.
    Q_PROPERTY(int petFloatTrigger READ petFloatTrigger NOTIFY petFloatTriggerChanged)
    // Incremented to launch a floating sleep mark on the desktop.
    Q_PROPERTY(int sleepZFloatTrigger READ sleepZFloatTrigger NOTIFY sleepZFloatTriggerChanged)
    // Incremented to launch a floating sleep mark at the notch.
    Q_PROPERTY(int notchSleepZFloatTrigger READ notchSleepZFloatTrigger NOTIFY notchSleepZFloatTriggerChanged)

public:
    explicit ProgressionDisplayModel(QObject* parent = nullptr);
    ~ProgressionDisplayModel() override;

    int petFloatTrigger() const { return m_petFloatTrigger; }
    void setPetFloatTrigger(int value);
    int sleepZFloatTrigger() const { return m_sleepZFloatTrigger; }
    void setSleepZFloatTrigger(int value);
    int notchSleepZFloatTrigger() const { return m_notchSleepZFloatTrigger; }
    void setNotchSleepZFloatTrigger(int value);

Q_SIGNALS:
    void petFloatTriggerChanged();
    void sleepZFloatTriggerChanged();
    void notchSleepZFloatTriggerChanged();

private:
    int m_petFloatTrigger = 0;
    int m_sleepZFloatTrigger = 0;
    int m_notchSleepZFloatTrigger = 0;
};

} // namespace plumora
