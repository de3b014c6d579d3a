#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppStatusModel;
class BugReportController;
class MenuRoutingModel;
class MenuSurfaceState;

struct SettingsFeedbackFormSources
{
    AppStatusModel& status;
    MenuSurfaceState& surfaceState;
    MenuRoutingModel& menu;
    BugReportController& bugReport;
};

// The settings page's feedback form: the typed text and whether it can be sent, the attachment
// chip, the send's error and the paste hint, and the confirmation once sent. While the panel is
// open and the form is the page's open section, Ctrl+V in the panel's window attaches the
// clipboard's image instead of pasting (an ordinary paste goes on when there is none). Main
// thread.
class SettingsFeedbackFormModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the settings page")

    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The text, trimmed, is not empty: the submit button's look and whether it works.
    Q_PROPERTY(bool textPresent READ textPresent NOTIFY textChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)
    Q_PROPERTY(bool submitted READ submitted NOTIFY submittedChanged)
    // Where the sent report went, under the confirmation.
    Q_PROPERTY(QString destination READ destination CONSTANT)
    // Empty while nothing is attached.
    Q_PROPERTY(QString attachmentName READ attachmentName NOTIFY attachmentChanged)
    Q_PROPERTY(QString submitError READ submitError NOTIFY submitErrorChanged)
    Q_PROPERTY(QString pasteHint READ pasteHint NOTIFY pasteHintChanged)

public:
    explicit SettingsFeedbackFormModel(const SettingsFeedbackFormSources& sources, QObject* parent = nullptr);
    ~SettingsFeedbackFormModel() override;

    QString text() const;
    void setText(const QString& text);
    bool textPresent() const;
    bool canSubmit() const;
    bool submitted() const;
    QString destination() const;
    QString attachmentName() const;
    QString submitError() const;
    QString pasteHint() const;

    // Sends the text with the attachment; the confirmation replaces the form once it is stored.
    Q_INVOKABLE void submit();
    // Opens the panel's image picker.
    Q_INVOKABLE void pickImage();
    Q_INVOKABLE void removeAttachment();
    // The form shows in `window`: its pastes are watched while the form is live.
    Q_INVOKABLE void watchPastesIn(QWindow* window);
    // The form is gone.
    Q_INVOKABLE void stopWatchingPastes();

    // Whether the paste monitor is on a window now.
    bool watchingPastes() const { return m_watched != nullptr; }

Q_SIGNALS:
    void textChanged();
    void canSubmitChanged();
    void submittedChanged();
    void attachmentChanged();
    void submitErrorChanged();
    void pasteHintChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool formLive() const;
    void syncPasteMonitor();
    void removePasteMonitor();
    void menuPresentedChanged();

    SettingsFeedbackFormSources m_sources;
    // The window the form shows in, and the one the monitor is installed on (at most one).
    QPointer<QWindow> m_window;
    QPointer<QWindow> m_watched;
};

} // namespace plumora
