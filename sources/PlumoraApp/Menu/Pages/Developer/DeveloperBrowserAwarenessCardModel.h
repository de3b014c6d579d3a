#pragma once

#include "PlumoraApp/Settings/BrowserAwarenessSummaries.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class AppSettingsModel;
class CompanionSceneModel;
class DesktopContextMonitor;

// The developer tab's "Browser Awareness" card: what the browser watch knows of the frontmost
// tab right now, each line recomputed from the monitor's latest capture whenever one of its
// sources changes. It only reads. Main thread.
class DeveloperBrowserAwarenessCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    // The overlay is allowed on the page: the pill takes the active tint.
    Q_PROPERTY(bool allowed READ allowed NOTIFY changed)
    Q_PROPERTY(QString frontApp READ frontApp NOTIFY changed)
    Q_PROPERTY(QString support READ support NOTIFY changed)
    Q_PROPERTY(QString cadence READ cadence NOTIFY changed)
    Q_PROPERTY(QString observation READ observation NOTIFY changed)
    Q_PROPERTY(QString reason READ reason NOTIFY changed)
    Q_PROPERTY(QString rawSignal READ rawSignal NOTIFY changed)
    Q_PROPERTY(QString rawURL READ rawURL NOTIFY changed)
    Q_PROPERTY(QString focusedTitle READ focusedTitle NOTIFY changed)
    Q_PROPERTY(QString browserScript READ browserScript NOTIFY changed)
    Q_PROPERTY(QString browserAccessibility READ browserAccessibility NOTIFY changed)
    Q_PROPERTY(QString windowServer READ windowServer NOTIFY changed)
    Q_PROPERTY(QString cache READ cache NOTIFY changed)
    Q_PROPERTY(QString titleSource READ titleSource NOTIFY changed)
    Q_PROPERTY(QString urlSource READ urlSource NOTIFY changed)
    Q_PROPERTY(QString host READ host NOTIFY changed)
    Q_PROPERTY(QString captured READ captured NOTIFY changed)
    Q_PROPERTY(QString storedContext READ storedContext NOTIFY changed)

public:
    // All outlive the card.
    struct Parts
    {
        const DesktopContextMonitor& context;
        // The companion's stored (redacted) context.
        const CompanionSceneModel& scene;
        // The accessibility permission's last known state.
        const AppSettingsModel& settings;
    };

    explicit DeveloperBrowserAwarenessCardModel(const Parts& parts, QObject* parent = nullptr);

    // What the lines are computed from, as it stands now.
    BrowserAwarenessSummaryFacts facts() const;

    QString statusTitle() const { return BrowserAwarenessSummaries::statusTitle(facts()); }
    QString statusSymbol() const { return BrowserAwarenessSummaries::statusSymbol(facts()); }
    bool allowed() const;
    QString frontApp() const { return BrowserAwarenessSummaries::frontApplicationSummary(facts()); }
    QString support() const { return BrowserAwarenessSummaries::supportSummary(facts()); }
    QString cadence() const { return BrowserAwarenessSummaries::pollingSummary(facts()); }
    QString observation() const { return BrowserAwarenessSummaries::observationSummary(facts()); }
    QString reason() const { return BrowserAwarenessSummaries::reasonSummary(facts()); }
    QString rawSignal() const { return BrowserAwarenessSummaries::latestBrowserAwarenessRawSummary(facts()); }
    QString rawURL() const { return BrowserAwarenessSummaries::urlSummary(facts()); }
    QString focusedTitle() const;
    QString browserScript() const;
    QString browserAccessibility() const;
    QString windowServer() const;
    QString cache() const { return BrowserAwarenessSummaries::cacheSummary(facts()); }
    QString titleSource() const { return BrowserAwarenessSummaries::titleSourceSummary(facts()); }
    QString urlSource() const { return BrowserAwarenessSummaries::urlSourceSummary(facts()); }
    QString host() const { return BrowserAwarenessSummaries::hostSummary(facts()); }
    QString captured() const { return BrowserAwarenessSummaries::evaluationTimeSummary(facts()); }
    QString storedContext() const { return BrowserAwarenessSummaries::lastContextSummary(facts()); }

Q_SIGNALS:
    // Any line may read differently.
    void changed();

private:
    Parts m_parts;
};

} // namespace plumora
