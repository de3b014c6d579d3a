#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/ReleaseNotes/PlumoraReleaseNotes.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

class Clock;
class MenuRoutingModel;
class MenuSurfaceState;
class ResourceBundle;

// Where the release notes come from, and the panel whose route opens them and whose shared
// state keeps them; each outlives the model.
struct MenuReleaseNotesSources
{
    Clock& clock;
    MenuRoutingModel& menu;
    // The bundle the running version's notes ship in, read when the notes first load.
    const ResourceBundle& resources;
    // The running build's short version; empty for a build without one.
    QString appVersion;
    // The update feed the published manifest sits beside; none: only the bundled notes show.
    std::optional<QString> updateFeedURL;
};

// The release-notes page's document and its loading, kept in the panel's shared state. Opening
// the page reads the notes bundled with the running version, then asks for the latest published
// notes; until anything loads the page shows the fallback document of the running version.
class MenuReleaseNotesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The running version as the panel names it ("dev" without one).
    Q_PROPERTY(QString appVersionLabel READ appVersionLabel CONSTANT)
    // The notes card's heading (before upper-casing), by where the shown notes came from.
    Q_PROPERTY(QString heading READ heading NOTIFY documentChanged)
    // "v" and the shown notes' version.
    Q_PROPERTY(QString versionBadgeText READ versionBadgeText NOTIFY documentChanged)
    Q_PROPERTY(QStringList introLines READ introLines NOTIFY documentChanged)
    Q_PROPERTY(QStringList highlightLines READ highlightLines NOTIFY documentChanged)
    // One pill title per live companion of the shown notes.
    Q_PROPERTY(QStringList companionTitles READ companionTitles NOTIFY documentChanged)
    // The status sentence shown while no load runs and none failed.
    Q_PROPERTY(QString footer READ footer NOTIFY documentChanged)
    // Newer notes are being asked for.
    Q_PROPERTY(bool releaseNotesLoading READ releaseNotesLoading NOTIFY releaseNotesLoadingChanged)
    // Whether the last load failed, and its message.
    Q_PROPERTY(
        bool hasReleaseNotesLoadError READ hasReleaseNotesLoadError NOTIFY releaseNotesLoadErrorChanged)
    Q_PROPERTY(
        QString releaseNotesLoadError READ releaseNotesLoadErrorText NOTIFY releaseNotesLoadErrorChanged)
    // The status card: the symbol beside its sentence (none while loading) and the sentence.
    // Loading wins over a failure, a failure over the footer.
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)

public:
    static constexpr auto fetchFailedMessage = "Couldn't reach the latest shipped notes.";
    static constexpr auto manifestUnreadableMessage = "The latest shipped notes couldn't be read.";
    // The route's page, which this model registers for the release-notes route.
    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/PlumoraReleaseNotesRoute.qml";
    static constexpr auto loadingMessage = "Checking the latest shipped notes\u2026";

    explicit MenuReleaseNotesModel(const MenuReleaseNotesSources& sources, QObject* parent = nullptr);
    ~MenuReleaseNotesModel() override;

    // Loads the bundled notes of the running version at once, then asks for the published ones.
    // A newer load supersedes the results of an older one still running. Runs whenever the
    // release-notes route opens.
    Q_INVOKABLE void load();

    QString appVersionLabel() const { return m_appVersionLabel; }
    // The loaded notes; none until a load found any.
    const std::optional<PlumoraReleaseNotesDocument>& releaseNotesDocument() const;
    // What the page shows: the loaded notes, else the fallback document of the running version.
    PlumoraReleaseNotesDocument shownDocument() const;
    bool releaseNotesLoading() const;
    const std::optional<QString>& releaseNotesLoadError() const;

    QString heading() const;
    QString versionBadgeText() const;
    QStringList introLines() const;
    QStringList highlightLines() const;
    QStringList companionTitles() const;
    QString footer() const;
    bool hasReleaseNotesLoadError() const { return releaseNotesLoadError().has_value(); }
    QString releaseNotesLoadErrorText() const { return releaseNotesLoadError().value_or(QString()); }
    QString statusSymbol() const;
    QString statusText() const;
    Q_INVOKABLE QColor highlightAccent(int position) const;

Q_SIGNALS:
    void documentChanged();
    void releaseNotesLoadingChanged();
    void releaseNotesLoadErrorChanged();
    void statusChanged();

private:
    QCoro::Task<> fetchPublished(QUuid token, Clock& clock);

    MenuSurfaceState& m_state;
    const ResourceBundle& m_resources;
    const QString m_appVersion;
    const QString m_appVersionLabel;
    const std::optional<QString> m_updateFeedURL;
    std::unique_ptr<QNetworkAccessManager> m_network;
    // Declared last: it cancels before the state its routine touches goes.
    SerialTask m_loadTask;
};

} // namespace plumora
