#include "TestSupport/BackendFaultReplies.h"

namespace plumora::testing::BackendFaultReplies {

namespace {

ScriptedReply restError(int status, const char* code, const QString& message)
{
    return ScriptedReply::json(
        Json{{"code", code}, {"message", message.toStdString()}, {"details", nullptr}, {"hint", nullptr}},
        status);
}

} // namespace

ScriptedReply missingRelation(const QString& table)
{
    return restError(404, "42P01", QStringLiteral("relation \"public.%1\" does not exist").arg(table));
}

ScriptedReply tableNotInSchemaCache(const QString& table)
{
    return restError(404, "PGRST205",
                     QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
}

ScriptedReply permissionDenied(const QString& table)
{
    return restError(403, "42501", QStringLiteral("permission denied for table %1").arg(table));
}

ScriptedReply upstreamTimeout()
{
    return ScriptedReply::text("upstream request timeout", 504);
}

} // namespace plumora::testing::BackendFaultReplies
