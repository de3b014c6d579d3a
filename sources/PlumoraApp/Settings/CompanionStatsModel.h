#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace plumora {

// The signed-in user's petting counts for the companion, loaded from the backend after each
// profile load. A load that fails keeps what is shown; one that lands after another profile load
// (a sign-in, sign-out or profile edit) is dropped. Main thread.
class CompanionStatsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // All pets ever, and those of `dailyPetDate`.
    Q_PROPERTY(qint64 totalPets READ totalPets NOTIFY companionStatsChanged)
    Q_PROPERTY(qint64 dailyPets READ dailyPets NOTIFY companionStatsChanged)
    Q_PROPERTY(bool dailyLimitReached READ dailyLimitReached NOTIFY companionStatsChanged)

public:
    using CompanionStats = SupabaseInteractionService::CompanionStats;

    // `interaction` may be null (no backend: every load fails and changes nothing); the clock
    // outlives the part.
    struct Parts
    {
        Clock& clock;
        SupabaseInteractionService* interaction = nullptr;
    };

    explicit CompanionStatsModel(Parts parts, QObject* parent = nullptr);

    const CompanionStats& companionStats() const { return m_stats; }
    qint64 totalPets() const { return m_stats.totalPets; }
    qint64 dailyPets() const { return m_stats.dailyPets; }
    bool dailyLimitReached() const { return m_stats.dailyLimitReached; }
    void setCompanionStats(const CompanionStats& stats);

    // Loads the counts; applied only while `isCurrent` still answers true when they arrive.
    QCoro::Task<> loadCompanionStats(TaskContext context, std::function<bool()> isCurrent);
    // No pets, today, for the guest.
    void resetCompanionStatsForGuest();

Q_SIGNALS:
    // The runtime state's pet count follows `totalPets`.
    void companionStatsChanged();

private:
    Clock& m_clock;
    SupabaseInteractionService* m_interaction;
    CompanionStats m_stats;
};

} // namespace plumora
