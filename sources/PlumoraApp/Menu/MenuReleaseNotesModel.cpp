#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"

#include "PlumoraApp/Menu/MenuReleaseNotesText.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSharedRows.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraAppSupport/Json.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>

namespace plumora {

namespace {
Q_LOGGING_CATEGORY(lcMenuReleaseNotes, "com.plumora.app.menu.releasenotes")
}

MenuReleaseNotesModel::MenuReleaseNotesModel(const MenuReleaseNotesSources& sources, QObject* parent)
    : QObject(parent), m_state(*sources.menu.surfaceState()), m_resources(sources.resources),
      m_appVersion(sources.appVersion),
      m_appVersionLabel(MenuSharedRows::appVersionLabel(sources.appVersion)),
      m_updateFeedURL(sources.updateFeedURL), m_network(std::make_unique<QNetworkAccessManager>()),
      m_loadTask(sources.clock, this, QStringLiteral("release notes load"))
{
    MenuRoutingModel& menu = sources.menu;
    menu.pageRegistry()->registerPage(PlumoraMenuRoute::releaseNotes(), QUrl(QString::fromLatin1(pageUrl)));
    connect(&menu, &MenuRoutingModel::releaseNotesPresentedChanged, this, [this, &menu] {
        if (menu.releaseNotesPresented())
            load();
    });
    connect(&m_state, &MenuSurfaceState::releaseNotesDocumentChanged, this,
            &MenuReleaseNotesModel::documentChanged);
    connect(&m_state, &MenuSurfaceState::releaseNotesLoadingChanged, this,
            &MenuReleaseNotesModel::releaseNotesLoadingChanged);
    connect(&m_state, &MenuSurfaceState::releaseNotesLoadErrorChanged, this,
            &MenuReleaseNotesModel::releaseNotesLoadErrorChanged);
    connect(this, &MenuReleaseNotesModel::documentChanged, this, &MenuReleaseNotesModel::statusChanged);
    connect(this, &MenuReleaseNotesModel::releaseNotesLoadingChanged, this,
            &MenuReleaseNotesModel::statusChanged);
    connect(this, &MenuReleaseNotesModel::releaseNotesLoadErrorChanged, this,
            &MenuReleaseNotesModel::statusChanged);
}

MenuReleaseNotesModel::~MenuReleaseNotesModel()
{
    // A request still running resumes its routine when the manager aborts it; the new token tells
    // the routine that nothing is left to update.
    m_state.renewReleaseNotesLoadToken();
    m_network.reset();
}

void MenuReleaseNotesModel::load()
{
    const QUuid token = m_state.renewReleaseNotesLoadToken();
    if (auto bundled = PlumoraReleaseNotesLoader::currentBundledDocument(m_appVersion, m_resources))
        m_state.setReleaseNotesDocument(*bundled);
    m_state.setReleaseNotesLoading(true);
    m_loadTask.start([this, token](TaskContext context) -> QCoro::Task<> {
        Clock& clock = context.clock();
        co_await fetchPublished(token, clock);
    });
}

QCoro::Task<> MenuReleaseNotesModel::fetchPublished(QUuid token, Clock& clock)
{
    std::optional<PlumoraReleaseNotesDocument> published;
    std::optional<QString> failure;
    try {
        published = co_await PlumoraReleaseNotesLoader::fetchLatestPublishedDocument(m_updateFeedURL,
                                                                                     *m_network, clock);
    } catch (const ReleaseNotesFetchError& error) {
        qCWarning(lcMenuReleaseNotes) << "published notes unreachable:" << error.what();
        failure = QString::fromLatin1(fetchFailedMessage);
    } catch (const DecodeError& error) {
        qCWarning(lcMenuReleaseNotes) << "published notes unreadable:" << error.what();
        failure = QString::fromLatin1(manifestUnreadableMessage);
    }
    if (m_state.activeReleaseNotesLoadToken() != token)
        co_return;
    if (published)
        m_state.setReleaseNotesDocument(*published);
    m_state.setReleaseNotesLoadError(failure);
    m_state.setReleaseNotesLoading(false);
}

const std::optional<PlumoraReleaseNotesDocument>& MenuReleaseNotesModel::releaseNotesDocument() const
{
    return m_state.releaseNotesDocument();
}

bool MenuReleaseNotesModel::releaseNotesLoading() const
{
    return m_state.releaseNotesLoading();
}

const std::optional<QString>& MenuReleaseNotesModel::releaseNotesLoadError() const
{
    return m_state.releaseNotesLoadError();
}

PlumoraReleaseNotesDocument MenuReleaseNotesModel::shownDocument() const
{
    const auto& document = releaseNotesDocument();
    return document ? *document : PlumoraReleaseNotesLoader::fallbackDocument(m_appVersionLabel);
}

QString MenuReleaseNotesModel::heading() const
{
    return MenuReleaseNotesText::heading(shownDocument().source);
}

QString MenuReleaseNotesModel::versionBadgeText() const
{
    return QLatin1Char('v') + shownDocument().version;
}

QStringList MenuReleaseNotesModel::introLines() const
{
    return shownDocument().body().introLines;
}

QStringList MenuReleaseNotesModel::highlightLines() const
{
    return shownDocument().body().highlightLines;
}

QStringList MenuReleaseNotesModel::companionTitles() const
{
    QStringList titles;
    for (const QString& id : shownDocument().companionIDs)
        titles.append(MenuReleaseNotesText::companionTitle(id));
    return titles;
}

QString MenuReleaseNotesModel::footer() const
{
    return MenuReleaseNotesText::footer(shownDocument(), m_appVersionLabel);
}

QString MenuReleaseNotesModel::statusSymbol() const
{
    if (releaseNotesLoading())
        return {};
    return hasReleaseNotesLoadError() ? QStringLiteral("sparkles") : QStringLiteral("heart.text.square");
}

QString MenuReleaseNotesModel::statusText() const
{
    if (releaseNotesLoading())
        return QString::fromUtf8(loadingMessage);
    return hasReleaseNotesLoadError() ? *releaseNotesLoadError() : footer();
}

QColor MenuReleaseNotesModel::highlightAccent(int position) const
{
    return MenuReleaseNotesText::highlightAccent(position);
}

} // namespace plumora
