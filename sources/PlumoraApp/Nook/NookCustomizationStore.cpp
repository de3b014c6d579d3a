#include "PlumoraApp/Nook/NookCustomizationStore.h"

#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

namespace plumora {

NookCustomizationStore::NookCustomizationStore(Parts parts, QObject* parent)
    : QObject(parent), m_userState(parts.userState), m_store(parts.defaults, defaultsKey)
{
    m_nookCustomizationStateByUserKey = m_store.load();
    // The paths name users (e-mail addresses), so the journal gets a count only.
    if (!m_store.problems().empty() && parts.diagnostics)
        parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::warning, QStringLiteral("defaults"),
            QStringLiteral("Left out stored entries that could not be read"),
            DiagnosticsMetadata{{QStringLiteral("key"), defaultsKey},
                                {QStringLiteral("entries"), QString::number(m_store.problems().size())}});
    connect(&m_userState, &UserStateModel::stateUserKeyChanged, this,
            &NookCustomizationStore::activeNookChanged);
    connect(&m_userState, &UserStateModel::activeProgressionCompanionIDChanged, this,
            &NookCustomizationStore::activeNookChanged);
}

NookCustomizationStore::~NookCustomizationStore() = default;

PlumoraCompanionNookCustomizationState
NookCustomizationStore::nookCustomizationState(const QString& companionID) const
{
    const std::optional<QString>& userKey = m_userState.stateUserKey();
    if (!userKey)
        return {};
    const auto user = m_nookCustomizationStateByUserKey.find(*userKey);
    if (user == m_nookCustomizationStateByUserKey.end())
        return {};
    const auto companion = user->second.find(companionID);
    if (companion == user->second.end())
        return {};
    return companion->second;
}

PlumoraNookScene
NookCustomizationStore::resolvedNookScene(const QString& companionID,
                                          const PlumoraCompanionNookCustomizationState& state)
{
    for (const PlumoraNookScene& offered : PlumoraNookSceneCatalog::scenes(companionID))
        if (offered.id == state.selectedSceneID)
            return offered;
    return PlumoraNookSceneCatalog::scene(PlumoraNookSceneCatalog::exclusiveSceneID(companionID)
                                              .value_or(PlumoraNookSceneCatalog::defaultSceneID));
}

void NookCustomizationStore::updateNookCustomizationState(
    const QString& companionID, const std::function<void(PlumoraCompanionNookCustomizationState&)>& update)
{
    const std::optional<QString>& userKey = m_userState.stateUserKey();
    if (!userKey)
        return;
    const PlumoraCompanionNookCustomizationState before = nookCustomizationState(companionID);
    PlumoraCompanionNookCustomizationState after = before;
    update(after);
    if (after == before)
        return;
    m_nookCustomizationStateByUserKey[*userKey][companionID] = std::move(after);
    Q_EMIT nookCustomizationStateByUserKeyChanged();
    Q_EMIT activeNookChanged();
    persistNookCustomizationStateByUserKey();
}

void NookCustomizationStore::persistNookCustomizationStateByUserKey()
{
    m_store.write(m_nookCustomizationStateByUserKey);
}

QString NookCustomizationStore::activeCompanionID() const
{
    return m_userState.activeProgressionCompanionID();
}

PlumoraCompanionNookCustomizationState NookCustomizationStore::activeNookState() const
{
    return nookCustomizationState(activeCompanionID());
}

PlumoraNookScene NookCustomizationStore::activeNookScene() const
{
    return resolvedNookScene(activeCompanionID(), activeNookState());
}

bool NookCustomizationStore::hasUser() const
{
    return m_userState.stateUserKey().has_value();
}

} // namespace plumora
