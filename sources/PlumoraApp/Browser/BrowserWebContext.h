#pragma once

#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace plumora {

class Clock;

// What every tab's web view host of one workspace shares: the workspace, the one profile and
// the clock its load time-outs run on; where the tabs' page view comes from, or why there is
// none; and the sidebar's requests to the agent.
class BrowserWebContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the workspace window")
    Q_PROPERTY(plumora::BrowserWorkspaceModel* workspace READ workspacePointer CONSTANT)
    // The pages' WebEngineProfile; none when the web views could not be loaded.
    Q_PROPERTY(QObject* profile READ profile CONSTANT)
    // The view of one tab's page (see BrowserWebEngine::pageView); empty without web views.
    Q_PROPERTY(QUrl pageView READ pageView CONSTANT)
    // Why the workspace shows no pages; empty when it can.
    Q_PROPERTY(QString unavailableText READ unavailableText CONSTANT)

public:
    struct Pages
    {
        QObject* profile = nullptr;
        QUrl view;
        QString unavailableText;
    };

    struct Parts
    {
        BrowserWorkspaceModel& workspace;
        Pages pages;
        Clock& clock;
    };

    explicit BrowserWebContext(Parts parts, QObject* parent = nullptr)
        : QObject(parent), m_workspace(parts.workspace), m_pages(std::move(parts.pages)), m_clock(parts.clock)
    {
    }

    BrowserWorkspaceModel& workspace() const { return m_workspace; }
    BrowserWorkspaceModel* workspacePointer() const { return &m_workspace; }
    QObject* profile() const { return m_pages.profile; }
    const QUrl& pageView() const { return m_pages.view; }
    const QString& unavailableText() const { return m_pages.unavailableText; }
    Clock& clock() const { return m_clock; }

    // The sidebar's composer sent a goal, or its Cancel asked the run to stop.
    Q_INVOKABLE void submitGoal(const QString& goal) { Q_EMIT goalSubmitted(goal); }
    Q_INVOKABLE void requestStop() { Q_EMIT stopRequested(); }

Q_SIGNALS:
    void goalSubmitted(const QString& goal);
    void stopRequested();

private:
    BrowserWorkspaceModel& m_workspace;
    Pages m_pages;
    Clock& m_clock;
};

} // namespace plumora
