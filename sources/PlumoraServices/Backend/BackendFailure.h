#pragma once

#include "PlumoraServices/Backend/BackendError.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

namespace plumora {

// What the adapters' classifiers read of a failure: the error's kind and the service's own
// code and words. Time-outs and refusals are told by status and code; the words only say
// which table, relation or function is missing.
namespace BackendFailure {

// The BackendError inside `error`, if it is one.
std::optional<BackendError> backendError(std::exception_ptr error);
// The service's code and message (or a realtime refusal's reason), lower-cased; empty for other
// errors.
QString serverText(std::exception_ptr error);
// The words report a missing relation or table named in `names` ("relation ... does not
// exist", or a table not in the schema cache).
bool namesMissingRelation(const QString& text, const QStringList& names);
// The words report that `function` is missing.
bool namesMissingFunction(const QString& text, const QString& function);
// Some relation or function is missing (by the service's words), or the service's schema cache
// lacks the table or function (PGRST205, PGRST202), whichever it is.
bool isSchemaMissing(std::exception_ptr error);
// The gateway gave up (504, 408) or our own request limit passed; a realtime join that went
// unanswered too.
bool isTimeout(std::exception_ptr error);
// A row-level security or permission refusal: 403, code 42501, or the service's own words.
bool isPermissionRefusal(std::exception_ptr error);
// The connection failed or dropped.
bool isNetworkUnavailable(std::exception_ptr error);

} // namespace BackendFailure

} // namespace plumora
