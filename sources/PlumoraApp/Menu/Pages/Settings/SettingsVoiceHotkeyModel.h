#pragma once

#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class MenuSurfaceState;
class UserDefaults;

// The voice hotkey control of the permissions section: which modifier chord starts or ends a
// live voice conversation. The panel keeps the chord it shows (read from the stored defaults
// when the panel is made); a choice is written to the defaults at once, where the keyboard
// watcher reads it again at the next modifier change, so nothing is reinstalled. Shown while the
// voice agent is not off; works for a guest too. Main thread.
class SettingsVoiceHotkeyModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")

    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The chords in the picker's order, by their labels ("Ctrl + Alt", …).
    Q_PROPERTY(QStringList chordLabels READ chordLabels CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)

public:
    struct Parts
    {
        MenuSurfaceState& surfaceState;
        UserDefaults& defaults;
        const AppSettingsModel& settings;
    };

    SettingsVoiceHotkeyModel(const Parts& parts, QObject* parent = nullptr);

    bool shown() const;
    QStringList chordLabels() const;
    int selectedIndex() const;

    // Chooses the chord at `index` in the picker's order; any other index changes nothing.
    Q_INVOKABLE void choose(int index);

    static QString label(RealtimeVoiceHotkeyChord chord);

Q_SIGNALS:
    void shownChanged();
    void selectedIndexChanged();

private:
    Parts m_parts;
};

} // namespace plumora
