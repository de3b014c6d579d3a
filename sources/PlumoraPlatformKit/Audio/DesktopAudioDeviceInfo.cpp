#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"

#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Audio/PulseConnection.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <optional>

namespace plumora {

// Everything here but construction and destruction runs on libpulse's thread; what the
// queries read is guarded by `lock`.
struct DesktopAudioDeviceInfo::PulseState
{
    // Taken from the connection before its loop starts.
    pa_context* context = nullptr;

    mutable std::mutex lock;
    std::map<quint32, Source> sources;
    QString defaultSourceName;
    bool listed = false;

    std::map<quint32, Source> listing;
    bool warned = false;

    void request()
    {
        listing.clear();
        pa_operation_unref(pa_context_get_source_info_list(context, &PulseState::onSource, this));
        pa_operation_unref(pa_context_get_server_info(context, &PulseState::onServer, this));
    }

    static void onState(pa_context* context, void* self)
    {
        auto* state = static_cast<PulseState*>(self);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            pa_context_set_subscribe_callback(context, &PulseState::onEvent, state);
            pa_operation_unref(pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
                nullptr, nullptr));
            state->request();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            if (!state->warned) {
                state->warned = true;
                qCWarning(lcPlatform)
                    << "Audio devices: no sound server to ask:" << pa_strerror(pa_context_errno(context));
            }
            {
                std::lock_guard guard(state->lock);
                state->sources.clear();
                state->defaultSourceName.clear();
            }
            break;
        default:
            break;
        }
    }

    static void onEvent(pa_context*, pa_subscription_event_type_t, uint32_t, void* self)
    {
        static_cast<PulseState*>(self)->request();
    }

    static void onSource(pa_context*, const pa_source_info* info, int eol, void* self)
    {
        auto* state = static_cast<PulseState*>(self);
        if (eol != 0) {
            std::lock_guard guard(state->lock);
            state->sources = std::move(state->listing);
            state->listing.clear();
            state->listed = true;
            return;
        }
        if (!info)
            return;
        Source source;
        source.name = QString::fromUtf8(info->name);
        source.attachment.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
        source.attachment.bus = pulseProperty(info->proplist, PA_PROP_DEVICE_BUS);
        source.attachment.formFactor = pulseProperty(info->proplist, PA_PROP_DEVICE_FORM_FACTOR);
        source.attachment.deviceClass = pulseProperty(info->proplist, PA_PROP_DEVICE_CLASS);
        state->listing[info->index] = std::move(source);
    }

    static void onServer(pa_context*, const pa_server_info* info, void* self)
    {
        auto* state = static_cast<PulseState*>(self);
        std::lock_guard guard(state->lock);
        state->defaultSourceName =
            info && info->default_source_name ? QString::fromUtf8(info->default_source_name) : QString();
    }

    // Last, so it stops first: its thread is what reads the members above.
    std::optional<PulseConnection> pulse;
};

DesktopAudioDeviceInfo::DesktopAudioDeviceInfo(QObject* parent)
    : AudioDeviceInfo(parent), m_pulse(std::make_unique<PulseState>())
{
    selectMediaBackend();
    m_devices = std::make_unique<QMediaDevices>();
    connect(m_devices.get(), &QMediaDevices::audioInputsChanged, this, [this] { refreshNames(); });
    refreshNames();

    PulseState& pulse = *m_pulse;
    pulse.pulse.emplace(&PulseState::onState, &pulse);
    pulse.context = pulse.pulse->context();
    if (!pulse.pulse->connectError().isEmpty()) {
        qCWarning(lcPlatform) << "Audio devices: no sound server to ask:" << pulse.pulse->connectError();
        pulse.warned = true;
    }
    pulse.pulse->start();
}

DesktopAudioDeviceInfo::~DesktopAudioDeviceInfo()
{
    m_pulse->pulse.reset();
}

void DesktopAudioDeviceInfo::refreshNames()
{
    std::map<QString, QString> names;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        names[QString::fromUtf8(device.id())] = device.description();
    std::lock_guard guard(m_namesLock);
    m_descriptionsById = std::move(names);
}

bool DesktopAudioDeviceInfo::hasDefaultInputDevice() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool DesktopAudioDeviceInfo::hasSourceList() const
{
    std::lock_guard guard(m_pulse->lock);
    return m_pulse->listed;
}

std::optional<QString> DesktopAudioDeviceInfo::defaultInputDeviceName() const
{
    std::lock_guard guard(m_pulse->lock);
    if (m_pulse->defaultSourceName.isEmpty())
        return std::nullopt;
    return m_pulse->defaultSourceName;
}

std::optional<quint32> DesktopAudioDeviceInfo::defaultInputDeviceID() const
{
    std::lock_guard guard(m_pulse->lock);
    for (const auto& [index, source] : m_pulse->sources)
        if (source.name == m_pulse->defaultSourceName)
            return index;
    return std::nullopt;
}

std::optional<AudioInputDeviceFacts> DesktopAudioDeviceInfo::inputDeviceFacts(quint32 deviceID) const
{
    Source source;
    {
        std::lock_guard guard(m_pulse->lock);
        const auto found = m_pulse->sources.find(deviceID);
        if (found == m_pulse->sources.end())
            return std::nullopt;
        source = found->second;
    }
    AudioInputDeviceFacts facts;
    facts.transport = audioInputTransportLabel(source.attachment);
    std::lock_guard guard(m_namesLock);
    const auto name = m_descriptionsById.find(source.name);
    if (name != m_descriptionsById.end() && !name->second.isEmpty())
        facts.name = name->second;
    return facts;
}

} // namespace plumora
