#include "PlumoraLocalBackend/Rest/LocalRestError.h"

namespace plumora {

LocalRestError::LocalRestError(int status, QString code, QString message, Json details, Json hint)
    : std::runtime_error(message.toStdString()), m_status(status), m_code(std::move(code)),
      m_message(std::move(message)), m_details(std::move(details)), m_hint(std::move(hint))
{
}

Json LocalRestError::body() const
{
    Json body = Json::object();
    body["code"] = m_code;
    body["message"] = m_message;
    body["details"] = m_details;
    body["hint"] = m_hint;
    return body;
}

LocalRestError LocalRestError::unknownTable(const QString& table)
{
    return LocalRestError(
        404, QStringLiteral("PGRST205"),
        QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(table));
}

LocalRestError LocalRestError::unknownFunction(const QString& function)
{
    return LocalRestError(
        404, QStringLiteral("PGRST202"),
        QStringLiteral("Could not find the function public.%1 in the schema cache").arg(function));
}

LocalRestError LocalRestError::badRequest(const QString& message, const QString& details)
{
    return LocalRestError(400, QStringLiteral("PGRST100"), message,
                          details.isEmpty() ? Json(nullptr) : Json(details));
}

LocalRestError LocalRestError::malformedBody()
{
    return LocalRestError(400, QStringLiteral("PGRST102"), QStringLiteral("Empty or invalid json"));
}

LocalRestError LocalRestError::rowRuleViolation(const QString& table, bool signedIn)
{
    return LocalRestError(
        signedIn ? 403 : 401, QStringLiteral("42501"),
        QStringLiteral("new row violates row-level security policy for table \"%1\"").arg(table));
}

LocalRestError LocalRestError::functionRefused(const QString& function, bool signedIn)
{
    return LocalRestError(signedIn ? 403 : 401, QStringLiteral("42501"),
                          QStringLiteral("permission denied for function %1").arg(function));
}

LocalRestError LocalRestError::duplicateKey(const QString& table, const QString& column, const QString& value)
{
    return LocalRestError(
        409, QStringLiteral("23505"),
        QStringLiteral("duplicate key value violates unique constraint \"%1_pkey\"").arg(table),
        QStringLiteral("Key (%1)=(%2) already exists.").arg(column, value));
}

LocalRestError LocalRestError::invalidUuid(const QString& text)
{
    return LocalRestError(400, QStringLiteral("22P02"),
                          QStringLiteral("invalid input syntax for type uuid: \"%1\"").arg(text.left(64)));
}

LocalRestError LocalRestError::raised(const QString& message)
{
    return LocalRestError(400, QStringLiteral("P0001"), message);
}

} // namespace plumora
