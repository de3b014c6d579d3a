#pragma once

#include "PlumoraApp/DesignSystem/PlumoraBrandAssets.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class IntegrationsSession;

// One logo as a view draws it: the bundled icon's file when the slug has one, else the remote
// logo when it is served over https, else neither (the "link" glyph).
struct IntegrationLogo
{
    Q_GADGET
    QML_VALUE_TYPE(integrationLogo)
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QUrl iconSource MEMBER iconSource CONSTANT)
    Q_PROPERTY(QUrl remoteLogo MEMBER remoteLogo CONSTANT)

public:
    QString slug;
    QUrl iconSource;
    QUrl remoteLogo;
    bool operator==(const IntegrationLogo&) const = default;
};

// One row of the integrations page.
struct IntegrationRow
{
    Q_GADGET
    QML_VALUE_TYPE(integrationRow)
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(plumora::IntegrationLogo logo MEMBER logo CONSTANT)
    Q_PROPERTY(QString pillTitle MEMBER pillTitle CONSTANT)
    // The pill's tint; invalid where the page's secondary text colour stands instead.
    Q_PROPERTY(QColor pillTint MEMBER pillTint CONSTANT)
    Q_PROPERTY(bool pillActive MEMBER pillActive CONSTANT)
    // "connect", "connecting" (a spinner, no button), "disconnect" or "reconnect".
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString actionTitle MEMBER actionTitle CONSTANT)
    Q_PROPERTY(QColor actionTint MEMBER actionTint CONSTANT)
    Q_PROPERTY(bool destructive MEMBER destructive CONSTANT)

public:
    QString slug;
    QString name;
    IntegrationLogo logo;
    QString pillTitle;
    QColor pillTint;
    bool pillActive = false;
    QString action;
    QString actionTitle;
    QColor actionTint;
    bool destructive = false;
    bool operator==(const IntegrationRow&) const = default;
};

// The integrations section of the settings page and the integrations page it opens: which logos
// the section lists, whether the page is the panel's route, the page's search and filter, what it
// shows for the session's list, loading and error, and the operations of their buttons. The
// buttons act only while the "composio" feature is enabled. Main thread.
class IntegrationsPageModel : public QObject, public MenuIntegrationsRoute
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in with the integrations page")

    // The "composio" feature is "enabled": the buttons act and showing refreshes.
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    // The section's opacity (0.55 while not enabled) and the page's capsules' (0.56).
    Q_PROPERTY(double sectionOpacity READ sectionOpacity NOTIFY enabledChanged)
    Q_PROPERTY(double actionOpacity READ actionOpacity NOTIFY enabledChanged)
    // Connected and needing a reconnect, in the session's order.
    Q_PROPERTY(QList<plumora::IntegrationLogo> activeLogos READ activeLogos NOTIFY listChanged)
    // No integration service answers here: what the section says under its row; empty otherwise.
    Q_PROPERTY(QString unavailableNote READ unavailableNote NOTIFY listChanged)
    Q_PROPERTY(bool routePresented READ routePresented NOTIFY routePresentedChanged)
    // The page's view state; both start afresh each time the page opens.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filterChanged)
    Q_PROPERTY(bool showActiveOnly READ showActiveOnly WRITE setShowActiveOnly NOTIFY filterChanged)
    // "loading", "error", "empty" or "rows".
    Q_PROPERTY(QString content READ content NOTIFY listChanged)
    Q_PROPERTY(QString errorSentence READ errorSentence NOTIFY listChanged)
    // The error card offers Retry; not for a computer without an integration service.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY listChanged)
    Q_PROPERTY(QList<plumora::IntegrationRow> rows READ rows NOTIFY listChanged)

public:
    struct Parts
    {
        IntegrationsSession& session;
        const AppSettingsModel& settings;
        // Where the bundled integration icons are looked up.
        PlumoraBrandAssets brand;
    };

    explicit IntegrationsPageModel(Parts parts, QObject* parent = nullptr);
    ~IntegrationsPageModel() override;

    bool enabled() const;
    double sectionOpacity() const { return enabled() ? 1.0 : 0.55; }
    double actionOpacity() const { return enabled() ? 1.0 : 0.56; }
    QList<IntegrationLogo> activeLogos() const;
    QString unavailableNote() const;
    bool routePresented() const override { return m_routePresented; }
    // The search and the filter are reset whenever the page opens.
    void setRoutePresented(bool presented) override;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    bool showActiveOnly() const { return m_showActiveOnly; }
    void setShowActiveOnly(bool activeOnly);
    QString content() const;
    QString errorSentence() const;
    bool canRetry() const;
    QList<IntegrationRow> rows() const;

    // The section's plus button: opens the page when the feature is enabled.
    Q_INVOKABLE void present();
    // The page's back button.
    Q_INVOKABLE void back() { setRoutePresented(false); }
    // The section or the page came on screen, or Retry: a fresh list when the feature is enabled.
    Q_INVOKABLE void refreshIfEnabled();
    // A row's capsule: connects, reconnects or disconnects the row's integration by its status.
    Q_INVOKABLE void act(const QString& slug);

Q_SIGNALS:
    void enabledChanged();
    void listChanged();
    void routePresentedChanged();
    void filterChanged();

private:
    IntegrationLogo logoOf(const QString& slug, const std::optional<QUrl>& logoURL) const;

    IntegrationsSession& m_session;
    const AppSettingsModel& m_settings;
    mutable PlumoraBrandAssets m_brand;
    bool m_routePresented = false;
    QString m_searchText;
    bool m_showActiveOnly = false;
};

} // namespace plumora
