#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/BackendServiceError.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace plumora {

class BackendClient;

enum class SupabaseInteractionServiceErrorKind {
    requestTimedOut,
    missingConfiguration,
    missingAuthenticatedUser,
    interactionSchemaMissing
};

// The signed-in user's petting count in the backend: the row of "user_companion_stats" and the
// function "plumora_record_pet". Per user, not per companion. Each call runs under a 10-second
// limit on the clock; nothing is retried. Main thread.
class SupabaseInteractionService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::seconds operationTimeout{10};
    // Pets on one day from which no more count.
    static constexpr qint64 dailyLimit = 10;

    struct CompanionStats
    {
        qint64 totalPets = 0;
        // Pets on `dailyPetDate`.
        qint64 dailyPets = 0;
        // "yyyy-MM-dd".
        QString dailyPetDate;
        bool dailyLimitReached = false;

        // Today's date in UTC at `now`.
        static QString todayDateString(const QDateTime& now);
        // No pets, today's date, no limit: what a user without a row has.
        static CompanionStats empty(const QDateTime& now);

        bool operator==(const CompanionStats&) const = default;
    };

    class ServiceError : public BackendServiceError<SupabaseInteractionServiceErrorKind>
    {
    public:
        static ServiceError requestTimedOut(const QString& action);
        static ServiceError missingConfiguration();
        static ServiceError missingAuthenticatedUser();
        static ServiceError interactionSchemaMissing();

        // The action label of requestTimedOut (and of the other cases that carry one); else empty.
        const QString& action() const { return detail(); }

    private:
        ServiceError(Kind kind, QString detail, const QString& description)
            : BackendServiceError(kind, std::move(detail), description)
        {
        }
    };

    static const QString loadAction;   // "Load companion stats"
    static const QString recordAction; // "Record pet"

    // `client` may be null (no backend configured). Today is read from `clock`.
    SupabaseInteractionService(std::shared_ptr<BackendClient> client, Clock& clock,
                               QObject* parent = nullptr);
    ~SupabaseInteractionService() override;

    // The user's statistics as of today: a row of an earlier day counts no pets today.
    QCoro::Task<CompanionStats> loadStats(TaskContext context);
    // Adds `count` pets and returns the statistics the backend answers with. Answers that
    // arrive out of order never go back: one with a smaller total than an answer already given
    // for this user gives that answer again.
    QCoro::Task<CompanionStats> recordPet(TaskContext context, int count);

    // A missing table or function gives interactionSchemaMissing; a gateway or request
    // time-out requestTimedOut; anything else passes unchanged.
    static std::exception_ptr mapNetworkError(std::exception_ptr error, const QString& action);

private:
    QUuid requireUser() const;
    CompanionStats newest(const QUuid& user, CompanionStats answer);

    std::shared_ptr<BackendClient> m_client;
    Clock& m_clock;
    // The answer with the largest total given so far, and whose it is.
    std::optional<std::pair<QUuid, CompanionStats>> m_newest;
};

} // namespace plumora
