#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"

#include "PlumoraApp/DesignSystem/PlumoraMotion.h"
#include "PlumoraApp/Desktop/Stage/BrowserAwarenessSuppressionTracker.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageLayerNames.h"
#include "PlumoraApp/Desktop/Stage/OverlayLayerTableRows.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"

#include <QVariantMap>

#include <algorithm>

namespace plumora {

OverlayRootState::OverlayRootState(BrowserAwarenessSuppressionTracker* tracker, OverlayLayerRegistry* layers,
                                   QObject* parent)
    : QObject(parent), m_tracker(tracker), m_layers(layers)
{
    updateMountedSlots();
    if (m_layers) {
        connect(m_layers, &OverlayLayerRegistry::presenceChanged, this, [this] { updateMountedSlots(); });
        connect(m_layers, &OverlayLayerRegistry::rowsChanged, this, [this] {
            Q_EMIT slotTableChanged();
            updateMountedSlots();
        });
    }
    if (m_tracker)
        connect(m_tracker, &BrowserAwarenessSuppressionTracker::suppressionTrackChanged, this,
                &OverlayRootState::updateSuppressionTrackPresence);
    updateSuppressionTrackPresence();
}

QString OverlayRootState::slotName(OverlayRootSlot slot)
{
    switch (slot) {
    case OverlayRootSlot::desktopStage:
        break;
    }
    return QStringLiteral("desktopStage");
}

void OverlayRootState::setFacts(const OverlayLayerSlots::RootFacts& facts)
{
    const OverlayLayerSlots::RootFacts before = m_facts;
    if (!published::assignValue(m_facts, facts))
        return;
    if (before.screensaverSystemActive != m_facts.screensaverSystemActive)
        Q_EMIT screensaverSystemActiveChanged();
    Q_EMIT factsChanged();
    updateMountedSlots();
}

void OverlayRootState::setScreensaverSystemActive(bool active)
{
    OverlayLayerSlots::RootFacts facts = m_facts;
    facts.screensaverSystemActive = active;
    setFacts(facts);
}

void OverlayRootState::setOverlayShouldBeVisible(bool visible)
{
    OverlayLayerSlots::RootFacts facts = m_facts;
    facts.overlayShouldBeVisible = visible;
    setFacts(facts);
}

bool OverlayRootState::companionOverlaySurfacesMountable() const
{
    return OverlayLayerSlots::companionOverlaySurfacesMountable(m_facts);
}

void OverlayRootState::overlayAppeared()
{
    syncSuppressionTrack();
}

QVariantList OverlayRootState::slotTable() const
{
    const auto transition = [](bool fades) {
        return fades ? QStringLiteral("opacity") : QStringLiteral("none");
    };
    std::vector<OverlayLayerTableRows::Numbered> rows;
    for (const auto& row : OverlayLayerSlots::rootRows())
        rows.push_back({QString::fromUtf8(row.listNumber),
                        {{QStringLiteral("slot"), slotName(row.slot)},
                         {QStringLiteral("z"), row.zIndex.value_or(0)},
                         {QStringLiteral("hits"), DesktopStageLayerNames::hits(row.hits)},
                         {QStringLiteral("owner"), QString()},
                         {QStringLiteral("transition"), transition(false)}}});
    if (m_layers)
        for (const OverlayLayerRegistry::Row& row : m_layers->rows(OverlayLayerPlace::root)) {
            QVariantMap registered = OverlayLayerTableRows::registered(row.layer);
            registered.insert(QStringLiteral("transition"), transition(row.layer.fades));
            registered.insert(QStringLiteral("takesKeyboard"), row.layer.takesKeyboard);
            rows.push_back({row.layer.listNumber, std::move(registered)});
        }
    return OverlayLayerTableRows::inListOrder(rows);
}

void OverlayRootState::updateMountedSlots()
{
    std::vector<OverlayLayerRegistry::Row> rows;
    if (m_layers)
        rows = m_layers->rows(OverlayLayerPlace::root);
    const auto wanted = [this](const OverlayLayerRegistry::Row& row) {
        return row.present && OverlayLayerSlots::rootConditionHolds(row.layer.rootCondition, m_facts);
    };
    // The notch's own surface gives way to a child mounted in its place.
    const bool notchTaken = std::any_of(rows.begin(), rows.end(), [&](const OverlayLayerRegistry::Row& row) {
        return row.layer.takesTheNotch && wanted(row);
    });
    std::vector<OverlayLayerOrder::Entry> entries;
    for (const auto& row : OverlayLayerSlots::rootRows())
        entries.push_back({.name = slotName(row.slot),
                           .listNumber = QString::fromUtf8(row.listNumber),
                           .zIndex = row.zIndex.value_or(0),
                           .mounted = OverlayLayerSlots::rootSlotMounted(row.slot, m_facts)});
    for (const OverlayLayerRegistry::Row& row : rows) {
        bool mounted = wanted(row) && !(row.layer.givesWayInTheNotch && notchTaken);
        if (row.layer.staysOnceMounted) {
            if (mounted && !m_stayingMounted.contains(row.layer.name))
                m_stayingMounted << row.layer.name;
            mounted = mounted || m_stayingMounted.contains(row.layer.name);
        }
        entries.push_back({.name = row.layer.name,
                           .listNumber = row.layer.listNumber,
                           .zIndex = row.layer.zIndex.value_or(0),
                           .mounted = mounted});
    }
    QStringList mounted;
    for (QString& name : OverlayLayerOrder::mountedInDrawingOrder(std::move(entries)))
        mounted << std::move(name);
    if (mounted == m_mountedSlots)
        return;
    // The rows read the spring when they start to fade, so it is told first.
    if (published::assignValue(m_changeSpring, springOfChange(mounted)))
        Q_EMIT changeSpringChanged();
    m_mountedSlots = std::move(mounted);
    Q_EMIT mountedSlotsChanged();
}

std::optional<OverlayRootState::RowSpring> OverlayRootState::springOfChange(const QStringList& mounted) const
{
    // Of the registered children that came or went with a spring of their own, the topmost's.
    std::optional<RowSpring> leading;
    double leadingZ = 0;
    if (m_layers)
        for (const OverlayLayerRegistry::Row& row : m_layers->rows(OverlayLayerPlace::root)) {
            const bool changed = mounted.contains(row.layer.name) != m_mountedSlots.contains(row.layer.name);
            const double z = row.layer.zIndex.value_or(0);
            if (changed && row.layer.changeSpring && (!leading || z > leadingZ)) {
                leading = row.layer.changeSpring;
                leadingZ = z;
            }
        }
    if (leading)
        return leading;
    if (m_suppressionIndicatorChanging)
        return suppressionSpring;
    return std::nullopt;
}

bool OverlayRootState::renderTimeChildMounted() const
{
    if (!m_layers)
        return false;
    const std::vector<OverlayLayerRegistry::Row> rows = m_layers->rows(OverlayLayerPlace::root);
    return std::any_of(rows.begin(), rows.end(), [this](const OverlayLayerRegistry::Row& row) {
        return row.layer.drawsAtTheRenderTime && m_mountedSlots.contains(row.layer.name);
    });
}

PlumoraMotion::QtSpring OverlayRootState::changeSpringParameters() const
{
    if (!m_changeSpring)
        return {};
    return PlumoraMotion::spring(m_changeSpring->response, m_changeSpring->dampingFraction);
}

void OverlayRootState::setBrowserAwarenessSuppressionIndicatorVisible(bool visible)
{
    if (!published::assignValue(m_suppressionIndicatorVisible, visible))
        return;
    Q_EMIT suppressionIndicatorChanged();
    m_suppressionIndicatorChanging = true;
    syncSuppressionTrack();
    m_suppressionIndicatorChanging = false;
}

void OverlayRootState::syncSuppressionTrack()
{
    if (m_tracker)
        m_tracker->syncSuppressionTrack(m_suppressionIndicatorVisible, m_currentShoulder);
}

void OverlayRootState::overlayDisappeared()
{
    if (m_tracker)
        m_tracker->overlayDisappeared();
}

void OverlayRootState::updateSuppressionTrackPresence()
{
    OverlayLayerSlots::RootFacts facts = m_facts;
    facts.suppressionTrackPresent = m_tracker && m_tracker->suppressionTrack().has_value();
    setFacts(facts);
}

QVariantMap OverlayRootState::suppressionMotion(double /*renderSeconds*/) const
{
    if (!m_tracker || !m_tracker->suppressionTrack())
        return {};
    const std::optional<NotchShoulderMotion> motion = m_tracker->suppressionTrack()->motion(m_tracker->now());
    if (!motion)
        return {};
    return {{QStringLiteral("shoulder"),
             motion->shoulder == NotchShoulder::left ? QStringLiteral("left") : QStringLiteral("right")},
            {QStringLiteral("horizontalProgress"), motion->horizontalProgress},
            {QStringLiteral("riseProgress"), motion->riseProgress},
            {QStringLiteral("outsideTravelScale"), motion->outsideTravelScale}};
}

} // namespace plumora
