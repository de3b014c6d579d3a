#pragma once

#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class Pasteboard;
class PlumoraDiagnosticsStore;
class SupabaseFeedbackService;

// What a bug report says about the companion and the account.
class BugReportFacts
{
public:
    virtual ~BugReportFacts();
    virtual QString activeProgressionCompanionID() const = 0;
    virtual QString companionName() const = 0;
    // "desktop" or "notch".
    virtual QString placement() const = 0;
    // The display name only while signed in.
    virtual std::optional<QString> accountDisplayName() const = 0;
    // The profile's address, signed in or not.
    virtual std::optional<QString> accountEmail() const = 0;
};

struct BugReportParts
{
    Clock& clock;
    // Keeps the form's state; outlives the controller.
    AppStatusModel& status;
    // The companion and the account the report tells of.
    const BugReportFacts& facts;
    // A pasted report attaches the picture on it.
    const Pasteboard& pasteboard;
    // May be null: every send then fails as the service would without a backend.
    SupabaseFeedbackService* feedback = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    // The running program's version and build; empty ones are sent as "dev".
    QString appVersion;
    QString appBuild;
    // The backend is the one this program runs on this computer: a report stays here.
    bool keptOnThisComputer = false;
};

// The settings page's feedback form: a pasted image as a PNG attachment, and the send with facts
// about the companion, the program and the account. A failed send keeps the attachment for the
// next try. Main thread.
class BugReportController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr auto pastedImageName = "Pasted Image.png";

    explicit BugReportController(BugReportParts parts, QObject* parent = nullptr);
    ~BugReportController() override;

    // Attaches the clipboard's image, replacing an earlier one; false (and the hint) without one.
    Q_INVOKABLE bool attachFeedbackImageFromClipboard();
    // Where a stored report went, for the form's confirmation.
    QString destinationSentence() const;
    // Sends the report; true when it was stored. A blank text or a send already running is
    // refused at once with false.
    QCoro::Task<bool> submitBugReport(TaskContext context, QString text);
    // The form's send button: starts the send and tells its outcome by `bugReportFinished`.
    Q_INVOKABLE void sendBugReport(const QString& text);

Q_SIGNALS:
    // The view clears its text on success.
    void bugReportFinished(bool sent);
    // A report was stored (a day's mission); before bugReportFinished.
    void bugReportSubmitted();

private:
    BugReportParts m_parts;
    TaskHandle m_send;
};

} // namespace plumora
