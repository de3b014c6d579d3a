#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace plumora::detail {

// What a piece of work run elsewhere left behind: its result or its exception, carried back to
// the thread that awaits it (runOnWorker, SerialWorker::run).
template <typename Result> struct WorkOutcome
{
    std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
    std::exception_ptr error;

    template <typename Work> static WorkOutcome capture(Work& work)
    {
        WorkOutcome outcome;
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }

    // The result on the awaiting side; rethrows the work's exception.
    Result take()
    {
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*value);
    }
};

} // namespace plumora::detail
