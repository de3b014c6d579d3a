#pragma once

#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServiceError.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServicing.h"

#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace plumora::testing {

// The gate as the onboarding sees it: each call is recorded and answered with what the test
// scripted (an error when nothing is). `hold` keeps the answers back until `release` runs, so a
// test can act while a request is in flight.
class FakeAccessGateService final : public PlumoraAppAccessGateServicing
{
public:
    struct Evaluation
    {
        QString jurisdiction;
        std::optional<QDate> dateOfBirth;
        std::optional<int> age;
    };
    struct Refresh
    {
        QString jurisdiction;
        std::optional<QString> sessionID;
        std::optional<QString> kuid;
    };

    QCoro::Task<PlumoraAppAccessGateRequirements> fetchRequirements(QString jurisdiction) override
    {
        requirementsAsked.push_back(jurisdiction);
        co_await heldBack();
        if (requirementsError)
            std::rethrow_exception(requirementsError);
        if (!requirements)
            throw PlumoraAppAccessGateServiceError::missingConfiguration();
        PlumoraAppAccessGateRequirements answer = *requirements;
        answer.jurisdiction = requirementsJurisdiction.value_or(jurisdiction);
        co_return answer;
    }
    QCoro::Task<PlumoraAppAccessGateEvaluation>
    evaluate(QString jurisdiction, std::optional<QDate> dateOfBirth, std::optional<int> age) override
    {
        evaluations.push_back({jurisdiction, dateOfBirth, age});
        co_await heldBack();
        if (evaluationError)
            std::rethrow_exception(evaluationError);
        if (!evaluation)
            throw PlumoraAppAccessGateServiceError::invalidResponse();
        // A copy: the coroutine moves what it returns.
        co_return PlumoraAppAccessGateEvaluation(*evaluation);
    }
    QCoro::Task<PlumoraAppAccessGateEvaluation> refreshSession(QString jurisdiction,
                                                               std::optional<QString> sessionID,
                                                               std::optional<QString> kuid) override
    {
        refreshes.push_back({jurisdiction, sessionID, kuid});
        if (refreshError)
            std::rethrow_exception(refreshError);
        if (!refreshed)
            throw PlumoraAppAccessGateServiceError::invalidResponse();
        co_return PlumoraAppAccessGateEvaluation(*refreshed);
    }

    // Holds every later answer back until release().
    void hold() { m_holding = true; }
    void release()
    {
        m_holding = false;
        auto waiting = std::move(m_waiting);
        for (auto& resume : waiting)
            resume();
    }

    std::optional<PlumoraAppAccessGateRequirements> requirements;
    // The jurisdiction the requirements name; the asked one unless set.
    std::optional<QString> requirementsJurisdiction;
    std::exception_ptr requirementsError;
    std::optional<PlumoraAppAccessGateEvaluation> evaluation;
    std::exception_ptr evaluationError;
    std::optional<PlumoraAppAccessGateEvaluation> refreshed;
    std::exception_ptr refreshError;

    std::vector<QString> requirementsAsked;
    std::vector<Evaluation> evaluations;
    std::vector<Refresh> refreshes;

private:
    struct HeldBack
    {
        FakeAccessGateService& service;
        bool await_ready() const noexcept { return !service.m_holding; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            service.m_waiting.push_back([handle] { handle.resume(); });
        }
        void await_resume() const noexcept {}
    };
    HeldBack heldBack() { return HeldBack{*this}; }

    bool m_holding = false;
    std::vector<std::function<void()>> m_waiting;
};

} // namespace plumora::testing
