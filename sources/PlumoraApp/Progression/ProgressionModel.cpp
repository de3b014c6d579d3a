#include "PlumoraApp/Progression/ProgressionModel.h"

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

MissionGrantSink::~MissionGrantSink() = default;
MissionEmberStreak::~MissionEmberStreak() = default;

ProgressionModel::ProgressionModel(ProgressionContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context)),
      m_floats(XPFloatEvents::Parts{.clock = m_context.clock, .random = m_context.random})
{
    // Every care change, from decay or from an action, reaches the alerts.
    connect(&m_context.userState, &UserStateModel::companionCareChanged, this,
            &ProgressionModel::observeCareChange);
    connect(&m_context.userState, &UserStateModel::activeProgressionCompanionIDChanged, this,
            &ProgressionModel::activeCompanionIDChanged);
}

QString ProgressionModel::activeCompanionID() const
{
    return m_context.userState.activeProgressionCompanionID();
}

ProgressionModel::~ProgressionModel() = default;

void ProgressionModel::setRewardSinks(MissionGrantSink* grants, MissionEmberStreak* ember)
{
    m_grants = grants;
    m_ember = ember;
}

bool ProgressionModel::enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const
{
    return m_context.settings.featureFlags().*flag == PlumoraFeatureAvailability::enabled;
}

void ProgressionModel::record(const QString& category, const QString& message,
                              const DiagnosticsMetadata& metadata) const
{
    if (m_context.diagnostics)
        m_context.diagnostics->record(PlumoraDiagnosticsLogLevel::info, category, message, metadata);
}

QString ProgressionModel::displayName(const QString& companionID) const
{
    const QString name = m_context.displayName ? m_context.displayName(companionID) : QString();
    return name.isEmpty() ? QStringLiteral("Your companion") : name;
}

} // namespace plumora
