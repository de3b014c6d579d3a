#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AccessModel;
class AppSettingsModel;
class CompanionSpeechController;
class CompanionSpeechStateModel;
class MenuRoutingModel;
class MenuSurfaceSignInPort;

// The values the panel's shared rows show, kept current for the views: the voice volume and its
// status tint, the display-name draft against the profile, the section divider's colour, the
// version label, the return key's label, the chat's time stamps and the country list.
class MenuSharedRowsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // "42%".
    Q_PROPERTY(QString voiceOutputVolumePercentReadout READ voiceOutputVolumePercentReadout NOTIFY
                   voiceOutputChanged)
    // No voice, silent, speaking or active, as a colour.
    Q_PROPERTY(QColor voiceOutputStatusTint READ voiceOutputStatusTint NOTIFY voiceOutputChanged)
    Q_PROPERTY(QString trimmedProfileDisplayNameDraft READ trimmedProfileDisplayNameDraft NOTIFY
                   profileDisplayNameDraftChanged)
    // The trimmed draft is not empty and differs from the profile's name.
    Q_PROPERTY(bool profileDisplayNameHasPendingChanges READ profileDisplayNameHasPendingChanges NOTIFY
                   profileDisplayNameDraftChanged)
    // The divider between sections, for the panel's glass depth (drawn at opacity 0.9).
    Q_PROPERTY(QColor panelDividerColor READ panelDividerColor NOTIFY panelDividerColorChanged)
    // The running version, or "dev".
    Q_PROPERTY(QString appVersionLabel READ appVersionLabel CONSTANT)

public:
    // `applicationVersion` empty: a build without a version.
    struct Parts
    {
        const MenuRoutingModel& routing;
        const AccessModel& access;
        const AppSettingsModel& settings;
        // The sign-in sheet's draft, built after the menu (the relay the account joins).
        const MenuSurfaceSignInPort& signIn;
        QString applicationVersion;
        // What is speaking, and whether the selected companion has a voice of its own; either
        // null: nobody speaks.
        const CompanionSpeechStateModel* speech = nullptr;
        const CompanionSpeechController* voice = nullptr;
    };

    explicit MenuSharedRowsModel(Parts parts, QObject* parent = nullptr);
    ~MenuSharedRowsModel() override;

    // The owner of the draft tells of its changes.
    void handleDisplayNameDraftChange() { Q_EMIT profileDisplayNameDraftChanged(); }

    QString voiceOutputVolumePercentReadout() const;
    QColor voiceOutputStatusTint() const;
    QString trimmedProfileDisplayNameDraft() const;
    bool profileDisplayNameHasPendingChanges() const;
    QColor panelDividerColor() const;
    const QString& appVersionLabel() const { return m_appVersionLabel; }

    // The return key's label of a field (raw value): "go", "done", "next" or "send"; "done" for
    // an unknown field.
    Q_INVOKABLE QString profileSubmitLabel(const QString& field) const;
    // A community chat time stamp, as every chat writes it (chatTimeText): "3:05 PM", "Mon 3:05 PM".
    Q_INVOKABLE QString communityChatTimeText(const QDateTime& time) const;
    Q_INVOKABLE QString communityChatDayText(const QDateTime& time) const;
    // The access onboarding's countries: [{code, name}], sorted by name in the user's locale.
    Q_INVOKABLE QVariantList appAccessCountryOptions() const;

Q_SIGNALS:
    void voiceOutputChanged();
    void profileDisplayNameDraftChanged();
    void panelDividerColorChanged();

private:
    const MenuRoutingModel& m_routing;
    const AccessModel& m_access;
    const AppSettingsModel& m_settings;
    const QString m_appVersionLabel;
    const CompanionSpeechStateModel* const m_speech;
    const CompanionSpeechController* const m_voice;
    const MenuSurfaceSignInPort& m_signIn;
};

} // namespace plumora
