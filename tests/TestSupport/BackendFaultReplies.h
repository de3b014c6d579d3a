#pragma once

#include "TestSupport/LoopbackServer.h"

#include <QString>

namespace plumora::testing {

// The refusals a hosted backend gives a table's requests, in its own error bodies, for the
// test wrapper's routes: backend.answerNextWith("GET", "/rest/v1/items", missingRelation("items")).
// A stall and a dropped connection are ScriptedReply::noAnswer() and dropConnection().
namespace BackendFaultReplies {

// 404, 42P01: relation "public.<table>" does not exist.
ScriptedReply missingRelation(const QString& table);
// 404, PGRST205: the schema cache does not hold the table.
ScriptedReply tableNotInSchemaCache(const QString& table);
// 403, 42501: permission denied for table <table>.
ScriptedReply permissionDenied(const QString& table);
// 504 from the gateway in front of the service, as plain text: "upstream request timeout".
ScriptedReply upstreamTimeout();

} // namespace BackendFaultReplies

} // namespace plumora::testing
