#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plumora::testing {

// Who makes a step: a signed-out caller, one of three signed-in people, or the server itself
// (a row written past every rule, as a bridge or the operator would).
enum class ContractWho { anon, ada, maren, tess, server };

enum class ContractAction {
    rpc,    // POST /rest/v1/rpc/<target> with the arguments as its body
    select, // GET /rest/v1/<target>, the arguments as equality filters
    insert, // POST /rest/v1/<target> with the arguments as the row
    upsert, // the same, merged into the row of the same key: arguments {"row", "on_conflict"}
    join,   // may the caller join the private live channel <target>: answers true or false
    upload, // may the caller store a new object at <target> ("<bucket>/<path>"): true or false
    later,  // the clock moves on by the whole days in the arguments' "days"
};

// What both servers must answer.
struct ContractExpect
{
    std::optional<std::string> code; // refused with this code and message
    std::string message;
    std::optional<std::size_t> rows; // an answer of this many rows
    Json fields = Json::object();    // members of the answer (its first row for a list)
    std::optional<Json> answer;      // the whole answer
};

struct ContractStep
{
    ContractWho who;
    ContractAction action;
    std::string target;
    Json arguments = Json::object();
    ContractExpect expect;
    // Answer members kept for later steps by name ("{name}" in a later step's texts): a JSON
    // pointer into the answer each.
    std::vector<std::pair<std::string, std::string>> captures = {};
};

struct ContractScenario
{
    const char* name;
    std::vector<ContractStep> steps;
};

// The users' ids and the claims their tokens carry.
QString contractUserId(ContractWho who);
Json contractClaims(ContractWho who);

// The shared case table: what the local backend and the hosted migrations both allow and refuse.
const std::vector<ContractScenario>& backendContractScenarios();

// One server's answer to a step: the JSON answer, or the refusal's code and message.
struct ContractOutcome
{
    Json answer;
    std::optional<QString> code;
    QString message;
};

// Runs a scenario's steps in order against a server, checking each; the mismatches, each with
// its step, or none. `serve` answers one step whose placeholders are filled in already.
template <typename Serve>
std::vector<std::string> runContractScenario(const ContractScenario& scenario, Serve&& serve);

std::string describeContractMismatch(const ContractStep& step, std::size_t index,
                                     const ContractOutcome& outcome, const std::string& why);
Json fillContractPlaceholders(const Json& value, const Json& captured);
std::string checkContractOutcome(const ContractExpect& expect, const ContractOutcome& outcome,
                                 const Json& captured);

template <typename Serve>
std::vector<std::string> runContractScenario(const ContractScenario& scenario, Serve&& serve)
{
    std::vector<std::string> mismatches;
    Json captured = Json::object();
    for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
        ContractStep step = scenario.steps[index];
        step.target = fillContractPlaceholders(Json(step.target), captured).get<std::string>();
        step.arguments = fillContractPlaceholders(step.arguments, captured);
        const ContractOutcome outcome = serve(step);
        const std::string why = checkContractOutcome(step.expect, outcome, captured);
        if (!why.empty()) {
            mismatches.push_back(describeContractMismatch(step, index, outcome, why));
            continue;
        }
        for (const auto& [name, pointer] : step.captures)
            captured[name] = outcome.answer.contains(Json::json_pointer(pointer))
                                 ? outcome.answer.at(Json::json_pointer(pointer))
                                 : Json();
    }
    return mismatches;
}

} // namespace plumora::testing
