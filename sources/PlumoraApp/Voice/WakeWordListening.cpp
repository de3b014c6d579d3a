#include "PlumoraApp/Voice/WakeWordListening.h"

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Voice/WakeWordThresholds.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"

#include <cmath>

namespace plumora {

namespace {

const auto wakeWordCategory = QStringLiteral("wake_word");

} // namespace

WakeWordSurroundings::~WakeWordSurroundings() = default;

WakeWordService::~WakeWordService() = default;

WakeWordServiceFactory::~WakeWordServiceFactory() = default;

void WakeWordService::follow(const WakeWordTarget&) {}

void WakeWordService::setHearing(bool) {}

WakeWordListening::WakeWordListening(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs))
{
    connect(&m_needs.settings, &AppSettingsModel::wakeWordThresholdOverridesByCompanionIDChanged, this,
            &WakeWordListening::thresholdChanged);
}

WakeWordListening::~WakeWordListening()
{
    // A sync still queued finds the flag and creates nothing; the queued call dies with `this`.
    if (m_scheduledCancelled)
        *m_scheduledCancelled = true;
}

bool WakeWordListening::featureEnabled() const
{
    return m_needs.settings.featureFlags().wakeWord == PlumoraFeatureAvailability::enabled;
}

void WakeWordListening::storeEnabled(bool on)
{
    m_needs.settings.setWakeWordEnabled(on);
    m_needs.defaults.setBoolean(QString::fromUtf8(AppSettingsKeys::wakeWordEnabled), on);
}

void WakeWordListening::setWakeWordEnabled(bool on)
{
    if (!featureEnabled()) {
        storeEnabled(false);
        m_needs.status.setStatusMessage(QString::fromUtf8(unavailable));
        scheduleWakeWordSync();
        return;
    }
    if (on && !m_needs.surroundings.companionFeaturesUnlocked()) {
        m_needs.signIn.presentRegistrationGate(QString::fromUtf8(registrationMessage), /*revealMenu=*/true,
                                               /*dismissDesktopControls=*/false);
        return;
    }
    storeEnabled(on);
    m_needs.status.setStatusMessage(on ? QStringLiteral("Wake word enabled")
                                       : QStringLiteral("Wake word disabled"));
    // Not the scheduled sync: it neither cancels one queued nor is cancelled by the next.
    QMetaObject::invokeMethod(
        this,
        [this, on] {
            if (on)
                syncWakeWordListening(advanceGeneration());
            else
                stopWakeWordListening(true);
        },
        Qt::QueuedConnection);
}

double WakeWordListening::activeWakeWordThreshold() const
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    return WakeWordThresholds::active(companion ? std::optional(companion->packID) : std::nullopt,
                                      m_needs.settings.wakeWordThresholdOverridesByCompanionID());
}

std::optional<double> WakeWordListening::activeWakeWordDefaultThreshold() const
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    if (!companion)
        return std::nullopt;
    const WakeWordThresholds::Mapping* mapping = WakeWordThresholds::mapping(companion->packID);
    return mapping ? std::optional<double>(mapping->threshold) : std::nullopt;
}

std::optional<QString> WakeWordListening::activeWakeWordThresholdCompanionName() const
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    if (!companion || !WakeWordThresholds::mapping(companion->packID))
        return std::nullopt;
    return companion->name;
}

bool WakeWordListening::activeWakeWordThresholdIsCustomized() const
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    return companion &&
           m_needs.settings.wakeWordThresholdOverridesByCompanionID().contains(companion->packID);
}

QString WakeWordListening::activeWakeWordThresholdSubtitle() const
{
    return WakeWordThresholds::subtitle(activeWakeWordThresholdCompanionName(),
                                        activeWakeWordThresholdIsCustomized(),
                                        activeWakeWordDefaultThreshold());
}

void WakeWordListening::setActiveWakeWordThreshold(double threshold)
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    if (!companion || !WakeWordThresholds::mapping(companion->packID) || std::isnan(threshold))
        return;
    const double value = WakeWordThresholds::clamped(threshold);
    std::map<QString, double> overrides = m_needs.settings.wakeWordThresholdOverridesByCompanionID();
    const auto current = overrides.find(companion->packID);
    // No override counts as -1, so choosing the default still stores it.
    if (std::abs((current == overrides.end() ? -1.0 : current->second) - value) <=
        WakeWordThresholds::changeTolerance)
        return;
    overrides[companion->packID] = value;
    persistOverrides(overrides);
    m_needs.status.setStatusMessage(companion->name + QStringLiteral(" wake threshold set to ") +
                                    QString::asprintf("%.2f", value));
    scheduleWakeWordSync();
}

void WakeWordListening::resetActiveWakeWordThreshold()
{
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    if (!companion)
        return;
    std::map<QString, double> overrides = m_needs.settings.wakeWordThresholdOverridesByCompanionID();
    if (overrides.erase(companion->packID) == 0)
        return;
    persistOverrides(overrides);
    m_needs.status.setStatusMessage(companion->name + QStringLiteral(" wake threshold reset"));
    scheduleWakeWordSync();
}

void WakeWordListening::persistOverrides(const std::map<QString, double>& overrides)
{
    m_needs.settings.setWakeWordThresholdOverridesByCompanionID(overrides);
    Json stored = Json::object();
    for (const auto& [packID, threshold] : overrides)
        stored[packID.toStdString()] = threshold;
    m_needs.defaults.setJson(QString::fromUtf8(AppSettingsKeys::wakeWordThresholdOverridesByCompanionID),
                             stored);
}

bool WakeWordListening::retainsService() const
{
    return featureEnabled() && m_needs.settings.wakeWordEnabled() &&
           m_needs.surroundings.microphoneGranted() && m_needs.surroundings.companionFeaturesUnlocked();
}

bool WakeWordListening::shouldListen() const
{
    return retainsService() && m_needs.surroundings.listeningWindowOpen();
}

void WakeWordListening::scheduleWakeWordSync()
{
    const std::uint64_t generation = advanceGeneration();
    if (m_scheduledCancelled)
        *m_scheduledCancelled = true;
    auto cancelled = std::make_shared<bool>(false);
    m_scheduledCancelled = cancelled;
    QMetaObject::invokeMethod(
        this, [this, generation, cancelled] { sync(generation, *cancelled); }, Qt::QueuedConnection);
}

void WakeWordListening::resyncWakeWordListening()
{
    syncWakeWordListening(advanceGeneration());
}

void WakeWordListening::stopWakeWordListening(bool resetService)
{
    advanceGeneration();
    if (m_scheduledCancelled) {
        *m_scheduledCancelled = true;
        m_scheduledCancelled.reset();
    }
    if (resetService)
        setService(nullptr);
    else if (m_service)
        // What stops listening takes the microphone next (a conversation starting).
        m_service->setHearing(false);
}

void WakeWordListening::syncWakeWordListening(std::uint64_t generation)
{
    sync(generation, false);
}

void WakeWordListening::sync(std::uint64_t generation, bool cancelled)
{
    if (!shouldListen()) {
        // Only a closed window: the service stays for when it opens again, its microphone closed.
        if (!retainsService())
            setService(nullptr);
        else if (m_service)
            m_service->setHearing(false);
        return;
    }
    const std::optional<WakeWordSurroundings::Companion> companion = m_needs.surroundings.activeCompanion();
    const QString packID = companion ? companion->packID : QStringLiteral("-");
    if (!companion || !WakeWordThresholds::mapping(packID) || wakeWordClassifierPaths(packID).isEmpty()) {
        if (m_needs.diagnostics)
            m_needs.diagnostics->record(PlumoraDiagnosticsLogLevel::info, wakeWordCategory,
                                        QString::fromUtf8(skippedNoClassifier),
                                        DiagnosticsMetadata{{QStringLiteral("companion_id"), packID}});
        return;
    }
    if (m_service) {
        m_service->follow(target(*companion));
        m_service->setHearing(true);
        return;
    }
    if (cancelled || generation != m_generation)
        return;
    setService(m_needs.services.makeWakeWordService());
    m_service->follow(target(*companion));
    m_service->setHearing(true);
}

WakeWordTarget WakeWordListening::target(const WakeWordSurroundings::Companion& companion) const
{
    WakeWordTarget wanted{.packID = companion.packID,
                          .classifierPaths = wakeWordClassifierPaths(companion.packID),
                          .threshold = activeWakeWordThreshold()};
    if (const WakeWordThresholds::Mapping* mapping = WakeWordThresholds::mapping(companion.packID))
        for (const WakeWordThresholds::Trigger& trigger : mapping->triggers)
            wanted.phrases.append(trigger.greeting.toLower());
    return wanted;
}

QStringList WakeWordListening::wakeWordClassifierPaths(const QString& packID) const
{
    return WakeWordThresholds::classifierPaths(packID, m_needs.environment, m_needs.home, m_needs.resources);
}

void WakeWordListening::setService(std::unique_ptr<WakeWordService> service)
{
    const bool wasListening = isListening();
    m_service = std::move(service);
    if (wasListening != isListening())
        Q_EMIT listeningChanged();
}

} // namespace plumora
