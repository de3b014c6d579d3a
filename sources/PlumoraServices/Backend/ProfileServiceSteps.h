#pragma once

#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendTimedStep.h"
#include "PlumoraServices/Backend/SupabaseProfileService.h"

namespace plumora::detail {

// One backend step of the profile service under its limit: a time-out reads `timeoutAction`
// (the step's own label unless given), a failure is mapped with `action`.
template <typename T>
QCoro::Task<T> profileServiceStep(TaskContext context, QString action,
                                  std::function<QCoro::Task<T>(TaskContext)> operation,
                                  QString timeoutAction = {})
{
    if (timeoutAction.isEmpty())
        timeoutAction = action;
    // The client's own request limit ends the step like the step's limit (they are equal); a
    // gateway's time-out answer is the backend's and keeps the step's label.
    const std::function<std::exception_ptr(std::exception_ptr)> mapError =
        [action, timeoutAction](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const BackendError& backend) {
                if (backend.kind() == BackendErrorKind::timedOut && !backend.status())
                    return std::make_exception_ptr(
                        SupabaseProfileService::ServiceError::requestTimedOut(timeoutAction));
            } catch (...) {
            }
            return SupabaseProfileService::mapNetworkError(error, action);
        };
    const std::function<SupabaseProfileService::ServiceError()> timeoutError = [timeoutAction] {
        return SupabaseProfileService::ServiceError::requestTimedOut(timeoutAction);
    };
    if constexpr (std::is_void_v<T>)
        co_await runBackendStep<T>(context, SupabaseProfileService::operationTimeout, timeoutError,
                                   std::move(operation), mapError);
    else
        co_return co_await runBackendStep<T>(context, SupabaseProfileService::operationTimeout, timeoutError,
                                             std::move(operation), mapError);
}

} // namespace plumora::detail
