#include "PlumoraApp/Progression/CareAlerts.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/ReferenceDate.h"

namespace plumora {

namespace {

constexpr qint64 kWarningBelow = 30;
constexpr qint64 kRescueBelow = 5;
constexpr double kWarningRateLimitSeconds = 86400;

} // namespace

CareAlerts::CareAlerts(Parts parts, QObject* parent) : QObject(parent), m_parts(std::move(parts))
{
    connect(&m_parts.userState, &UserStateModel::companionCareChanged, this, &CareAlerts::observeCareChange);
}

void CareAlerts::observeCareChange(const QString& companionID, qint64 oldCare, qint64 newCare)
{
    UserStateModel& state = m_parts.userState;
    const auto withoutRescue = [&state, &companionID] {
        std::set<QString> rescue = state.companionsAwaitingRescue();
        if (rescue.erase(companionID) > 0)
            state.setCompanionsAwaitingRescue(rescue);
    };
    if (newCare >= kWarningBelow) {
        if (oldCare >= kWarningBelow)
            return;
        // Out of the warning range: the next drop warns again at once.
        ByCompanionID<ReferenceDate> stamps = state.careWarningLastSentByCompanionID();
        if (stamps.erase(companionID) > 0) {
            state.setCareWarningLastSentByCompanionID(stamps);
            state.persistCareWarningLastSent();
        }
        if (oldCare < kRescueBelow)
            withoutRescue();
        return;
    }
    if (oldCare >= kWarningBelow)
        dispatchCareWarningNotificationIfNeeded(companionID, newCare);
    if (newCare < kRescueBelow && oldCare >= kRescueBelow) {
        std::set<QString> rescue = state.companionsAwaitingRescue();
        rescue.insert(companionID);
        state.setCompanionsAwaitingRescue(rescue);
        m_parts.status.setStatusMessage(
            displayName(companionID) +
            QStringLiteral(" is feeling alone — your friends have been notified."));
        record(QStringLiteral("Companion entered friend-rescue threshold"), companionID, newCare);
    } else if (newCare >= kRescueBelow && oldCare < kRescueBelow) {
        withoutRescue();
    }
}

void CareAlerts::dispatchCareWarningNotificationIfNeeded(const QString& companionID, qint64 currentCare)
{
    UserStateModel& state = m_parts.userState;
    const QDateTime now = m_parts.clock.now();
    ByCompanionID<ReferenceDate> stamps = state.careWarningLastSentByCompanionID();
    if (const auto sent = stamps.find(companionID); sent != stamps.end()) {
        // A stamp in the future blocks too.
        const double since =
            ReferenceDate(now).secondsSinceReference() - sent->second.secondsSinceReference();
        if (since < kWarningRateLimitSeconds)
            return;
    }
    // Stamped before delivery: a lost notification is not tried again within the day.
    stamps[companionID] = ReferenceDate(now);
    state.setCareWarningLastSentByCompanionID(stamps);
    state.persistCareWarningLastSent();
    Q_EMIT careWarningDue(
        QString::fromLatin1(careWarningIdentifierPrefix) + companionID, QString::fromLatin1(careWarningTitle),
        displayName(companionID) + QStringLiteral(" is feeling neglected. Drop in to feed or pat."));
    record(QStringLiteral("User warning notification dispatched"), companionID, currentCare);
}

QString CareAlerts::displayName(const QString& companionID) const
{
    for (const CompanionPack& pack : m_parts.scene.packs())
        if (pack.id() == companionID && !pack.displayName().isEmpty())
            return pack.displayName();
    return QStringLiteral("Your companion");
}

void CareAlerts::record(const QString& message, const QString& companionID, qint64 newCare) const
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(
            PlumoraDiagnosticsLogLevel::info, QStringLiteral("care-alert"), message,
            DiagnosticsMetadata{{QStringLiteral("companionID"), companionID},
                                {QStringLiteral("newCare"), QString::number(newCare)}});
}

} // namespace plumora
