#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class CompanionSceneModel;
class WakeWordSettingsPort;

// The wake-word control of the permissions section: the switch that listens for the companion's
// name on the desktop and, folded out, the active companion's threshold with the button back to
// its default. Shown while the feature is not off, usable only while it is enabled; the fold is
// the panel's own and starts closed. Main thread.
class SettingsWakeWordModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")

    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool hasThreshold READ hasThreshold NOTIFY changed)
    Q_PROPERTY(double threshold READ threshold NOTIFY changed)
    Q_PROPERTY(QString thresholdReadout READ thresholdReadout NOTIFY changed)
    Q_PROPERTY(QString thresholdSubtitle READ thresholdSubtitle NOTIFY changed)
    Q_PROPERTY(bool customized READ customized NOTIFY changed)

public:
    struct Parts
    {
        const AppSettingsModel& settings;
        const CompanionSceneModel& companionScene;
    };

    SettingsWakeWordModel(const Parts& parts, QObject* parent = nullptr);

    // The wake word is made after the settings page; until then the control is shown disabled.
    void attach(WakeWordSettingsPort* wakeWord);

    bool shown() const;
    bool available() const;
    bool on() const;
    bool expanded() const { return m_expanded; }
    bool hasThreshold() const;
    double threshold() const;
    QString thresholdReadout() const;
    QString thresholdSubtitle() const;
    bool customized() const;

    Q_INVOKABLE void setOn(bool on);
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void setThreshold(double threshold);
    Q_INVOKABLE void resetThreshold();

Q_SIGNALS:
    void changed();

private:
    Parts m_parts;
    WakeWordSettingsPort* m_wakeWord = nullptr;
    bool m_expanded = false;
};

} // namespace plumora
