#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/LocalHttp.h"

#include <QString>

#include <stdexcept>

namespace plumora {

// A refusal in PostgREST's form: a status and {"code","message","details","hint"}. Table
// handlers and database functions throw it; the service answers it as it stands. The message
// names tables, columns and functions, never a stored value.
class LocalRestError : public std::runtime_error
{
public:
    LocalRestError(int status, QString code, QString message, Json details = nullptr, Json hint = nullptr);

    int status() const { return m_status; }
    const QString& code() const { return m_code; }
    Json body() const;
    LocalReply reply() const { return LocalReply::json(body(), m_status); }

    static LocalRestError unknownTable(const QString& table);
    static LocalRestError unknownFunction(const QString& function);
    static LocalRestError badRequest(const QString& message, const QString& details = {});
    static LocalRestError malformedBody();
    // The row-level rules refused a row: 401 for an anonymous caller, 403 for a signed-in one.
    static LocalRestError rowRuleViolation(const QString& table, bool signedIn);
    // A function the anonymous role may not call.
    static LocalRestError functionRefused(const QString& function, bool signedIn);
    static LocalRestError duplicateKey(const QString& table, const QString& column, const QString& value);
    static LocalRestError invalidUuid(const QString& text);
    // A function's own refusal (PostgreSQL's RAISE EXCEPTION).
    static LocalRestError raised(const QString& message);

private:
    int m_status;
    QString m_code;
    QString m_message;
    Json m_details;
    Json m_hint;
};

} // namespace plumora
