#pragma once

#include <QString>

namespace plumora {

// The program's one-line status text, as the status part shows it.
class StatusLine
{
public:
    virtual ~StatusLine() = default;
    virtual void setStatusMessage(const QString& message) = 0;
};

} // namespace plumora
