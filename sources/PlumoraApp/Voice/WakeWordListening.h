#pragma once

#include "PlumoraApp/Settings/WakeWordSettingsPort.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class MenuSignInPort;
class PlumoraDiagnosticsStore;
class ResourceBundle;
class UserDefaults;

// What the wake word listens for: the active companion's phrases ("hey zuva"), the files that
// teach the spotter the words its dictionary lacks, and the threshold in force.
struct WakeWordTarget
{
    QString packID;
    QStringList phrases;
    QStringList classifierPaths;
    double threshold = 0;
    friend bool operator==(const WakeWordTarget&, const WakeWordTarget&) = default;
};

// What the wake word holds while it listens. The base hears nothing (a program without a
// microphone or a spotter); WakeWordSpotter hears through the microphone.
class WakeWordService
{
public:
    virtual ~WakeWordService();
    // Listens for `target` from now on.
    virtual void follow(const WakeWordTarget& target);
    // The microphone is open for the wake word only while nothing else holds it and the
    // companion is out on the desktop; a held service closes it meanwhile.
    virtual void setHearing(bool hearing);
};

// Makes the service the wake word holds while it may listen: a spotter on the microphone in the
// program, a recorder in tests.
class WakeWordServiceFactory
{
public:
    virtual ~WakeWordServiceFactory();
    // A new service, asked each time listening starts; never none.
    virtual std::unique_ptr<WakeWordService> makeWakeWordService() = 0;
};

// The rest of the program as the wake word sees it.
class WakeWordSurroundings
{
public:
    struct Companion
    {
        QString packID;
        QString name;
    };

    virtual ~WakeWordSurroundings();
    virtual std::optional<Companion> activeCompanion() const = 0;
    virtual bool companionFeaturesUnlocked() const = 0;
    virtual bool microphoneGranted() const = 0;
    // Nothing else holds the microphone (hands-free or push-to-talk speech input, a voice
    // conversation) and the companion is out on the desktop: not in the notch, not waiting on a
    // reminder or a rest, not hidden by browser awareness, no onboarding running.
    virtual bool listeningWindowOpen() const = 0;
};

// The hands-free entry to voice: the user's switch, each companion's sensitivity (its own or the
// user's override, stored in the user defaults), the classifiers' look-up and the lifecycle that
// keeps a WakeWordService exactly while the program may listen. Every change that can open or
// close the window schedules a sync; a generation makes a superseded sync create nothing.
// Main thread.
class WakeWordListening : public QObject, public WakeWordSettingsPort
{
    Q_OBJECT
    Q_PROPERTY(bool listening READ isListening NOTIFY listeningChanged)
    Q_PROPERTY(double activeThreshold READ activeWakeWordThreshold NOTIFY thresholdChanged)
    Q_PROPERTY(QString activeThresholdSubtitle READ activeWakeWordThresholdSubtitle NOTIFY thresholdChanged)
    Q_PROPERTY(
        bool activeThresholdIsCustomized READ activeWakeWordThresholdIsCustomized NOTIFY thresholdChanged)

public:
    static constexpr auto unavailable = "Wake word is unavailable in this build";
    static constexpr auto registrationMessage = "Create an account to enable wake word.";
    static constexpr auto skippedNoClassifier = "wake_word_setup_skipped_no_classifier";

    struct Needs
    {
        AppSettingsModel& settings;
        UserDefaults& defaults;
        AppStatusModel& status;
        MenuSignInPort& signIn;
        const WakeWordSurroundings& surroundings;
        // Makes the service that listens.
        WakeWordServiceFactory& services;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        QProcessEnvironment environment;
        // Where "~" in a classifier path leads.
        QString home;
        // The program's resources; none in tests without them.
        const ResourceBundle* resources = nullptr;
    };

    explicit WakeWordListening(Needs needs, QObject* parent = nullptr);
    ~WakeWordListening() override;

    void setWakeWordEnabled(bool on) override;

    double activeWakeWordThreshold() const override;
    std::optional<double> activeWakeWordDefaultThreshold() const;
    std::optional<QString> activeWakeWordThresholdCompanionName() const override;
    bool activeWakeWordThresholdIsCustomized() const override;
    QString activeWakeWordThresholdSubtitle() const override;
    void setActiveWakeWordThreshold(double threshold) override;
    void resetActiveWakeWordThreshold() override;

    // Queues a sync and returns at once; the sync runs from the event loop.
    void scheduleWakeWordSync();
    // Advances the generation and syncs with it now (what a finished speech capture or chat
    // turn does).
    void resyncWakeWordListening();
    // Brings the held service in line with the program's state. Creates one only while
    // `generation` is current.
    void syncWakeWordListening(std::uint64_t generation);
    // Makes pending syncs stale; with `resetService` also lets go of the service.
    void stopWakeWordListening(bool resetService);

    QStringList wakeWordClassifierPaths(const QString& packID) const;

    bool isListening() const { return m_service != nullptr; }
    const WakeWordService* service() const { return m_service.get(); }
    std::uint64_t lifecycleGeneration() const { return m_generation; }

Q_SIGNALS:
    void listeningChanged();
    void thresholdChanged();

private:
    bool featureEnabled() const;
    bool retainsService() const;
    bool shouldListen() const;
    void sync(std::uint64_t generation, bool cancelled);
    std::uint64_t advanceGeneration() { return ++m_generation; }
    void setService(std::unique_ptr<WakeWordService> service);
    WakeWordTarget target(const WakeWordSurroundings::Companion& companion) const;
    void storeEnabled(bool on);
    void persistOverrides(const std::map<QString, double>& overrides);

    Needs m_needs;
    // Wraps past the maximum as the unsigned type does.
    std::uint64_t m_generation = 0;
    std::unique_ptr<WakeWordService> m_service;
    // The last scheduled sync, cancelled by the next schedule or a stop; a cancelled sync still
    // runs but creates nothing.
    std::shared_ptr<bool> m_scheduledCancelled;
};

} // namespace plumora
