#include "PlumoraApp/Gags/WindowVacuumSession.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DesktopGagPolicy.h"
#include "PlumoraApp/Gags/VacuumFlightPose.h"
#include "PlumoraApp/Gags/WindowVacuumSnapshotShelf.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraPlatformKit/Capture/WindowSnapshotter.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQmlEngine>

#include <vector>

namespace plumora {

namespace {

const QString kVacuumClipMarker = QStringLiteral("vacuum_suck");
constexpr double kCornerRadius = 8;

// The picture with its corners rounded (transparent outside), as the flight shows it.
QImage roundedCorners(const QImage& picture, QSizeF logicalSize)
{
    QImage rounded(picture.size(), QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    const double ratio = logicalSize.width() > 0 ? picture.width() / logicalSize.width() : 1.0;
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(picture.size())), kCornerRadius * ratio,
                           kCornerRadius * ratio);
    painter.setClipPath(outline);
    painter.drawImage(QPointF(0, 0), picture);
    painter.end();
    return rounded;
}

} // namespace

WindowVacuumSession::WindowVacuumSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_run({.clock = parts.clock,
                                              .owner = this,
                                              .journal = parts.journal,
                                              .eventWord = QStringLiteral("window_vacuum"),
                                              .category = QStringLiteral("desktop")}),
      m_shelf(std::make_shared<WindowVacuumSnapshotShelf>())
{
}

WindowVacuumSession::~WindowVacuumSession()
{
    m_shelf->clear();
}

QUrl WindowVacuumSession::snapshotSource() const
{
    if (!m_flight)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QString::fromLatin1(WindowVacuumSnapshotProvider::providerName));
    url.setPath(u'/' + QString::number(m_flight->number));
    return url;
}

bool WindowVacuumSession::holdsSnapshot() const
{
    return m_shelf->holdsPicture();
}

void WindowVacuumSession::specialEventClipStarted(const QString& clip, std::uint64_t sequenceID, bool isDev)
{
    begin(clip, sequenceID, isDev);
}

void WindowVacuumSession::specialEventClipEnded(std::uint64_t sequenceID)
{
    if (m_owningSequenceID == sequenceID)
        cancelIfActive();
}

void WindowVacuumSession::cancelIfActive()
{
    m_run.invalidate();
    m_owningSequenceID.reset();
    setFlight(std::nullopt);
}

bool WindowVacuumSession::eligibleToBegin(const QString& clipName, bool isDev) const
{
    if (m_parts.accessibility && m_parts.accessibility->reduceMotion())
        return false;
    if (!clipName.contains(kVacuumClipMarker, Qt::CaseSensitive))
        return false;
    if (!isDev && m_parts.settings.featureFlags().windowVacuum != PlumoraFeatureAvailability::enabled)
        return false;
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    return DesktopGagPolicy::isSupported(m_parts.scene.selectedPack());
}

void WindowVacuumSession::begin(const QString& clipName, std::uint64_t sequenceID, bool isDev)
{
    cancelIfActive();
    if (!eligibleToBegin(clipName, isDev))
        return;
    // Other programs' windows are out of reach (a Wayland session): nothing to ask the user.
    if (!m_parts.snapshots.isAvailable()) {
        m_run.record(QStringLiteral("_skipped_permission"), {});
        return;
    }
    std::optional<ScreenInfo> screen;
    if (const auto& display = m_parts.stage.desktopCurrentDisplay())
        screen = m_parts.screens.screenNamed(*display);
    if (!screen)
        screen = m_parts.screens.mainScreen();
    if (!screen)
        return;

    Run run;
    run.generation = m_run.beginRun();
    run.sequenceID = sequenceID;
    run.beganAt = m_parts.clock.now();
    run.screen = screen->frame;
    run.overlayFrame = m_parts.overlay.overlayFrame(*screen);
    m_owningSequenceID = sequenceID;
    m_run.start(QStringLiteral("window vacuum"),
                [this, run](TaskContext context) -> QCoro::Task<> { co_await this->run(context, run); });
}

bool WindowVacuumSession::flightStillValid(std::uint64_t sequenceID) const
{
    return m_parts.stage.desktopMotionSequenceID() == sequenceID &&
           m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.stage.desktopIsDragging() && !m_parts.stage.desktopIsAirborne();
}

bool WindowVacuumSession::stillCurrent(const TaskContext& context, const Run& run) const
{
    return m_run.isCurrent(run.generation) && !context.isCancelled() && flightStillValid(run.sequenceID);
}

QCoro::Task<> WindowVacuumSession::run(TaskContext context, Run run)
{
    std::vector<QRectF> screens;
    for (const ScreenInfo& each : m_parts.screens.screens())
        screens.push_back(each.frame);
    const std::vector<WindowListEntry> windows = m_parts.windows.windows();
    const auto candidate =
        VacuumWindowTargetResolver::frontmostCandidate(windows, run.screen, screens, m_parts.ownProcessID);
    QImage snapshot;
    if (candidate) {
        const QPointer<WindowVacuumSession> self(this);
        snapshot = co_await m_parts.snapshots.snapshot(candidate->windowID, candidate->frame.size());
        if (!self)
            co_return;
    }
    if (!stillCurrent(context, run)) {
        m_run.recordSkipped(QStringLiteral("interrupted"));
        co_return;
    }
    if (!candidate || snapshot.isNull()) {
        m_run.recordSkipped(QStringLiteral("no_target"));
        co_return;
    }
    const double waited = double(run.beganAt.msecsTo(m_parts.clock.now())) / 1000.0;
    if (const double lead = leadSeconds - waited; lead > 0) {
        co_await context.sleepTolerant(seconds(lead));
        if (!stillCurrent(context, run)) {
            m_run.recordSkipped(QStringLiteral("interrupted"));
            co_return;
        }
    }
    startFlight(*candidate, std::move(snapshot), run);
    // A desktop that refuses leaves the window where it was; the picture flies all the same.
    if (candidate->mayMinimize)
        m_parts.snapshots.minimize(candidate->windowID);
    m_run.record(QStringLiteral("_started"), {});

    co_await context.sleepTolerant(seconds(flightSeconds));
    if (!m_run.isCurrent(run.generation))
        co_return;
    m_run.dropTask();
    m_owningSequenceID.reset();
    setFlight(std::nullopt);
}

void WindowVacuumSession::startFlight(const VacuumWindowTargetResolver::Candidate& candidate, QImage snapshot,
                                      const Run& run)
{
    Flight flight;
    flight.number = ++m_flightNumber;
    flight.snapshotSize = candidate.frame.size();
    flight.sourceRect = candidate.frame.translated(-run.overlayFrame.topLeft());
    flight.startedAt = m_parts.clock.now();
    flight.duration = flightSeconds;
    m_shelf->put(flight.number, roundedCorners(snapshot, flight.snapshotSize));
    // The render clock draws every frame of the flight.
    m_parts.stageState.startTimedLook(flightSeconds + 0.1);
    setFlight(flight);
}

void WindowVacuumSession::setFlight(std::optional<Flight> flight)
{
    if (flight == m_flight)
        return;
    m_flight = std::move(flight);
    if (!m_flight)
        m_shelf->clear(); // the picture goes with the flight
    Q_EMIT phaseChanged();
}

VacuumFlightPose WindowVacuumSession::pose(double renderSeconds, QPointF figureOrigin,
                                           QSizeF figureSize) const
{
    if (!m_flight)
        return {.opacity = 0, .shadowOpacity = 0};
    // The stage state's render seconds count from the reference date.
    const double startedAt = ReferenceDate(m_flight->startedAt).secondsSinceReference();
    std::optional<QPointF> bone;
    if (const auto scene = m_parts.scene.companionScene())
        bone = scene->boneViewPosition(QStringLiteral("mouth"), figureSize);
    const QPointF mouth = VacuumFlightPose::mouthAnchor(
        bone, figureOrigin, figureSize, VacuumFlightPose::fallbackMouth(figureOrigin, figureSize));
    return VacuumFlightPose::at(renderSeconds - startedAt, m_flight->duration, m_flight->sourceRect, mouth);
}

double WindowVacuumSession::renderSecondsNow() const
{
    return ReferenceDate(m_parts.clock.now()).secondsSinceReference();
}

void WindowVacuumSession::serveSnapshotsTo(QObject* view) const
{
    QQmlEngine* engine = view ? qmlEngine(view) : nullptr;
    const QString name = QString::fromLatin1(WindowVacuumSnapshotProvider::providerName);
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name, new WindowVacuumSnapshotProvider(m_shelf));
}

} // namespace plumora
