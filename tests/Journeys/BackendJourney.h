#pragma once

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/TestBackend.h"

namespace plumora::testing {

// A journey whose program talks to a backend the test holds, named in the user's runtime
// configuration as a hosted one would be: the test can script other people on it, read its
// tables, or take it away and bring it back on the same port (the backend the program starts
// for itself picks a new port on every launch).
class BackendJourney : public Journey
{
protected:
    BackendJourney() = default;
    // A backend made with `options` (its chat function asking a model double the test holds).
    explicit BackendJourney(TestBackend::Options options) : m_backend(std::move(options)) {}
    void SetUp() override;

    // How a scripted person's client reaches the same backend.
    BackendConfiguration backend() const;

    TestBackend m_backend;
    RealClock m_clock;
};

} // namespace plumora::testing
