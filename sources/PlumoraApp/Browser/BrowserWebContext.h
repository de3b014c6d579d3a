#pragma once

#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>

namespace plumora {

class Clock;

// What every tab's web view host of one workspace shares: the workspace, the one profile and
// the clock its load time-outs run on; and the sidebar's requests to the agent.
class BrowserWebContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the workspace window")
    Q_PROPERTY(plumora::BrowserWorkspaceModel* workspace READ workspacePointer CONSTANT)
    Q_PROPERTY(QQuickWebEngineProfile* profile READ profile CONSTANT)

public:
    BrowserWebContext(BrowserWorkspaceModel& workspace, QQuickWebEngineProfile& profile, Clock& clock,
                      QObject* parent = nullptr)
        : QObject(parent), m_workspace(workspace), m_profile(profile), m_clock(clock)
    {
    }

    BrowserWorkspaceModel& workspace() const { return m_workspace; }
    BrowserWorkspaceModel* workspacePointer() const { return &m_workspace; }
    QQuickWebEngineProfile* profile() const { return &m_profile; }
    Clock& clock() const { return m_clock; }

    // The sidebar's composer sent a goal, or its Cancel asked the run to stop.
    Q_INVOKABLE void submitGoal(const QString& goal) { Q_EMIT goalSubmitted(goal); }
    Q_INVOKABLE void requestStop() { Q_EMIT stopRequested(); }

Q_SIGNALS:
    void goalSubmitted(const QString& goal);
    void stopRequested();

private:
    BrowserWorkspaceModel& m_workspace;
    QQuickWebEngineProfile& m_profile;
    Clock& m_clock;
};

} // namespace plumora
