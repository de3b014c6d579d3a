#pragma once

#include <QString>

namespace plumora {

// Which backend start-up chose for this run, for the parts that show it (the sign-in page).
struct BackendChoice
{
    enum class Kind {
        // A hosted project from the runtime configuration (or none configured by tests).
        hosted,
        // The local backend this process runs on 127.0.0.1.
        local,
        // No hosted project, and the local backend could not start.
        localUnavailable,
    };

    Kind kind = Kind::hosted;
    // Why the local backend is not running, in plain words for the sign-in page; empty otherwise.
    QString unavailableReason;

    bool isLocal() const { return kind == Kind::local; }
};

} // namespace plumora
