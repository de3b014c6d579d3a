#pragma once

#include "PlumoraApp/Shell/AppServices.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <memory>

namespace plumora {

class NativeSpineCompanionStage;
class PackSoundBank;
class PlumoraDiagnosticsStore;
class SpineEventAudioPlayer;
class SpineRuntimeLoader;
class SpineRuntimeLoaderDiagnostics;
class CompanionPack;

// Brings the default companion onto the desktop until the application model owns it: finds the
// bundled default pack, loads its desktop scene off the main thread and hands it, playing one of
// the pack's looping idles, to the stage the overlay shows. Each step goes to the diagnostics
// journal when one is given.
class DesktopCompanionStartup : public QObject
{
    Q_OBJECT
public:
    static constexpr auto defaultPackId = "mochi";

    DesktopCompanionStartup(const AppServices& services, PlumoraDiagnosticsStore* diagnostics,
                            QObject* parent = nullptr);
    ~DesktopCompanionStartup() override;

    NativeSpineCompanionStage& stage() { return *m_stage; }

    // Starts loading; the stage shows the companion once the scene is in.
    void start();

private:
    QCoro::Task<> loadCompanion(CompanionPack pack);
    void record(bool warning, const QString& message, const QString& detail = {});

    const AppServices& m_services;
    PlumoraDiagnosticsStore* m_diagnostics;
    std::unique_ptr<PackSoundBank> m_sounds;
    std::unique_ptr<SpineEventAudioPlayer> m_eventAudio;
    std::unique_ptr<NativeSpineCompanionStage> m_stage;
    std::unique_ptr<SpineRuntimeLoaderDiagnostics> m_loaderDiagnostics;
    std::unique_ptr<SpineRuntimeLoader> m_loader;
    TaskHandle m_loading;
};

} // namespace plumora
