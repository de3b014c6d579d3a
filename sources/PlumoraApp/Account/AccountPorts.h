#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace plumora {

struct PlumoraUserProfile;

// What the account part asks of the parts around it when an account arrives or leaves. Each
// interface is implemented by the part that owns those steps once it exists; the account holds
// a relay of it, which skips its steps while the owner is missing. Awaited steps handle their
// own failures unless they say they throw.

// The companion on the desktop and its per-user state.
class AccountCompanionSteps
{
public:
    virtual ~AccountCompanionSteps();
    virtual QCoro::Task<> removeActiveCompanionForSignedOutSession(bool animated) = 0;
    virtual void dismissCompanionSelector() = 0;
    // Reloads the behaviour drive for the current user at `now`.
    virtual void loadDriveForCurrentUser(const QDateTime& now) = 0;
    // Brings the preferred companion onto the desktop for a signed-in user who has none (the
    // guest state took it away).
    virtual void loadCompanionForSignedInUser() = 0;
    // The selected pack's id; none without a pack.
    virtual std::optional<QString> selectedPackID() const = 0;
    // Loads the signed-in user's pet counts; applied only while `isCurrent` answers true.
    virtual QCoro::Task<> loadCompanionStats(std::function<bool()> isCurrent) = 0;
    // Zero pets for the guest.
    virtual void resetCompanionStatsForGuest() = 0;
};

// The desktop chat, its memory and the chat history.
class AccountChatSteps
{
public:
    virtual ~AccountChatSteps();
    // Ends the conversation, empties the composer, its attachments, the bubbles, the history and
    // the reply preview, and forgets the chat session's runtime state.
    virtual void clearDesktopChatForSignOut() = 0;
    virtual QCoro::Task<> cancelPendingMemoryWrites() = 0;
    virtual void clearDesktopPresenceMessage() = 0;
    virtual void dismissDesktopActionMenu(bool preservingChatComposer) = 0;
    // Copies the user's local chat history to the cloud once; true when messages were sent.
    virtual QCoro::Task<bool> migrateLocalChatHistoryIfNeeded(QString stateUserKey, QString userID) = 0;
    virtual bool hasReadySession(const QString& stateUserKey, const QString& companionID) const = 0;
    // Loads the conversation; the history and bubbles are set only while `isCurrent` answers true.
    virtual QCoro::Task<> loadConversation(QString stateUserKey, QString companionID,
                                           std::function<bool()> isCurrent) = 0;
};

// The onboarding, which takes over the first minute after a sign-in and ends with a sign-out.
class AccountOnboardingSteps
{
public:
    virtual ~AccountOnboardingSteps();
    // Starts what follows a sign-in when the user began the onboarding before it; true when
    // it started.
    virtual bool maybeStartPostAuthOnboardingContinuationAfterAuthentication() = 0;
    // That continuation was started for the signed-in user in this launch and still plays or
    // shows: the sign-in form then says nothing more.
    virtual bool postAuthOnboardingContinuationActiveForCurrentUser() const = 0;
    // The user signs out: an onboarding that runs or shows stops and gives the desktop and the
    // panel back.
    virtual void endCompanionOnboardingForSignOut() = 0;
};

// The onboarding's pre-sign-in companion picker and the companion chosen there for after the
// sign-in.
class AccountCompanionPickerSteps
{
public:
    virtual ~AccountCompanionPickerSteps();
    virtual bool preAuthCompanionSelectionActive() const = 0;
    // The intro before the sign-in plays on the desktop.
    virtual bool preAuthIntroPlaying() const = 0;
    // The picker shows, or a signed-in newcomer is asked to choose a companion.
    virtual bool companionSelectionPromptActive() const = 0;
    // The signed-in user has finished onboarding before.
    virtual bool currentUserCompletedOnboarding() const = 0;
    // Closes the picker for a user who needs no onboarding; nothing stored changes.
    virtual void dismissPreAuthCompanionSelectionForReturningUser() = 0;
    // Brings the companion chosen before the sign-in, once; the choice is used up either way.
    virtual void applyPendingSignInFirstSelectionIfNeeded() = 0;
    // Opens the picker again after a sign-out; false when no companion with an intro is there.
    virtual bool presentPreAuthCompanionSelectionAfterSignOut() = 0;
};

// The owners of each step, each through the relay its owner's composition joins; the relays
// outlive the account part.
struct AccountPorts
{
    // The companion's removal, built after the account (the relay the companion lifecycle's
    // composition joins).
    AccountCompanionSteps& companion;
    // The chat history, built long after the account (the relay the chat turn's composition
    // joins).
    AccountChatSteps& chat;
    // The onboarding and its picker, built after the account (the relays the onboarding's
    // composition joins).
    AccountOnboardingSteps& onboarding;
    AccountCompanionPickerSteps& companionPicker;
};

} // namespace plumora
