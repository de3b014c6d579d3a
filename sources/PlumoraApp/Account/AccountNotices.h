#pragma once

#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"

#include <QString>

#include <exception>

namespace plumora {

class AccountEvents;
class AppStatusModel;
class MenuRoutingModel;
class PlumoraDiagnosticsStore;
struct AccountConfiguration;

// Where the account's steps leave what came of them: the journal, the program's status line, the
// sentence a failed sign-in shows, and the panel's profile card brought forward.
class AccountNotices
{
public:
    // All outlive it; without a diagnostics store nothing is journalled.
    struct Parts
    {
        AppStatusModel& status;
        MenuRoutingModel& menu;
        AccountEvents& events;
        const AccountConfiguration& configuration;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
    };
    explicit AccountNotices(const Parts& parts) : m_parts(parts) {}

    // Journals an account event (and hands it to error reporting).
    void record(PlumoraDiagnosticsLogLevel level, const QString& message,
                const DiagnosticsMetadata& metadata = {}, const QString& category = QStringLiteral("auth"));
    void setStatusMessage(const QString& message);
    // The sentence a failed sign-in shows: why no backend runs when start-up said so, else
    // describeAccountError().
    QString signInFailureText(std::exception_ptr error) const;
    void activateProfileMenuRoute();
    // Shows the menu panel so the user sees an outcome.
    void bringMenuForward();

private:
    Parts m_parts;
};

} // namespace plumora
