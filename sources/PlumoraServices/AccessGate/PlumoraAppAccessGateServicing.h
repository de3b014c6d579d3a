#pragma once

#include "PlumoraCore/Models/PlumoraAppAccessGateRecord.h"

#include <QDate>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// The age and region gate, as the onboarding and the record upkeep ask it. Each operation
// fails with a PlumoraAppAccessGateServiceError, an AccessGateTransportError or a
// TaskCancelled; every failure's what() is a sentence for a person.
class PlumoraAppAccessGateServicing
{
public:
    virtual ~PlumoraAppAccessGateServicing();

    // What `jurisdiction` ("US-CA") asks for.
    virtual QCoro::Task<PlumoraAppAccessGateRequirements> fetchRequirements(QString jurisdiction) = 0;
    // The gate's verdict for a birthday (the calendar day the user picked), an age, or neither.
    virtual QCoro::Task<PlumoraAppAccessGateEvaluation>
    evaluate(QString jurisdiction, std::optional<QDate> dateOfBirth, std::optional<int> age) = 0;
    // The verdict of a stored record's provider session, as the provider holds it now.
    virtual QCoro::Task<PlumoraAppAccessGateEvaluation>
    refreshSession(QString jurisdiction, std::optional<QString> sessionID, std::optional<QString> kuid) = 0;
};

} // namespace plumora
