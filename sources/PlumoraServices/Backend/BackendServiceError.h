#pragma once

#include "PlumoraAppSupport/Errors.h"

#include <QString>

#include <utility>

namespace plumora {

// A backend service's own failure: which case (`Kind`, the service's enum), a detail (the action
// that timed out, a refusal code; else empty) and the user-facing sentence as what(). Each
// service derives its ServiceError with the named factories of its cases.
template <typename KindType> class BackendServiceError : public PlumoraError
{
public:
    using Kind = KindType;

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }
    QString description() const { return QString::fromStdString(what()); }

    bool operator==(const BackendServiceError& other) const
    {
        return m_kind == other.m_kind && m_detail == other.m_detail;
    }

protected:
    BackendServiceError(Kind kind, QString detail, const QString& description)
        : PlumoraError(description.toStdString()), m_kind(kind), m_detail(std::move(detail))
    {
    }

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace plumora
