#pragma once

#include "Journeys/Journey.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/Friends/ScriptedFriend.h"
#include "TestSupport/TestBackend.h"

#include <memory>
#include <set>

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
    // Names the held backend in the program's home's runtime configuration (done for the
    // journey's own home by SetUp(); again after moveIntoHome()).
    void pointTheHomeAtTheBackend();

    // How a scripted person's client reaches the same backend.
    BackendConfiguration backend() const;
    // The journey's own person as a scripted client signs in, and Maren, the friend the journeys
    // script.
    ScriptedFriend::Account demoAccount() const { return {m_account.email, m_account.password, {}}; }
    static ScriptedFriend::Account marenAccount();
    // Demo and Maren on the backend, each signed up or in, and friends.
    struct DemoAndMaren
    {
        std::unique_ptr<ScriptedFriend> demo;
        std::unique_ptr<ScriptedFriend> maren;
        QUuid friendship;
    };
    DemoAndMaren demoAndMarenAsFriends();

    // How many requests the backend has had so far.
    std::size_t requestsSoFar() { return m_backend.server().requests().size(); }
    // The accounts (lower-case ids) whose live access tokens came with requests from `from` on.
    std::set<QString> callersSince(std::size_t from);
    // The same, once the program has called as someone (or a step's time has gone).
    std::set<QString> signedInCallersSince(std::size_t from);

    TestBackend m_backend;
    RealClock m_clock;
};

} // namespace plumora::testing
