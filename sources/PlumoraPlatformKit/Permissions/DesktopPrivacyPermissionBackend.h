#pragma once

#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionModule.h"

#include <QDBusConnection>

#include <functional>

namespace plumora {

// What each permission means on a Linux desktop:
// - accessibility: the accessibility bus answers and is switched on (org.a11y.Status IsEnabled);
//   the user's fix switches it on;
// - microphone: a sound server (PulseAudio or PipeWire) is there to record from;
// - speech recognition: the local English model and the module that reads it are installed
//   (dictation takes English where the locale's language has no model);
// - screen recording: X11 asks nobody, so it is the user's grant stored by the program.
class DesktopPrivacyPermissionBackend final : public PrivacyPermissionBackend
{
public:
    struct Options
    {
        // The user's stored screen-recording grant, and the way to ask for it (none yet: the
        // consent is asked by the features that capture).
        std::function<bool()> screenRecordingGranted = [] { return false; };
        std::function<QCoro::Task<bool>()> askScreenRecordingConsent;
        // Files whose presence means a sound server to record from.
        QStringList soundServerSockets;
        QString speechModelFolder = QStringLiteral("/usr/share/pocketsphinx/model/en-us/en-us");
        QString speechModuleFile = SpeechRecognitionModule::defaultPath();
        // Where settings programs are looked up; empty means $PATH.
        QStringList programFolders;
        int callTimeoutMilliseconds = 1000;
    };

    DesktopPrivacyPermissionBackend(QDBusConnection sessionBus, Options options);
    ~DesktopPrivacyPermissionBackend() override;

    // The usual sockets under $XDG_RUNTIME_DIR, or $PULSE_SERVER.
    static QStringList standardSoundServerSockets();

    SystemPermissionStatus status(PlumoraPrivacyPermission permission) const override;
    QCoro::Task<> refresh() override;
    QCoro::Task<bool> prompt(PlumoraPrivacyPermission permission) override;
    QCoro::Task<bool> switchOn(PlumoraPrivacyPermission permission) override;
    bool launch(const SettingsPanel& panel) override;

private:
    QCoro::Task<bool> accessibilityEnabled();

    QDBusConnection m_bus;
    Options m_options;
    bool m_accessibilityEnabled = false;
};

} // namespace plumora
