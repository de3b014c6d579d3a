#include "PlumoraApp/Desktop/Interaction/DesktopOrbitalPattingDetector.h"

#include "PlumoraAppSupport/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace plumora {

namespace {

// Oldest first: drops what fell out of the window, then keeps the newest `cap`.
template <typename Sample>
void prunePattingSamples(std::vector<Sample>& samples, const QDateTime& at, double windowSeconds,
                         std::size_t cap)
{
    const QDateTime oldest = at.addMSecs(-qint64(std::llround(windowSeconds * 1000)));
    const auto firstKept = std::find_if(samples.begin(), samples.end(),
                                        [&](const Sample& sample) { return sample.at >= oldest; });
    samples.erase(samples.begin(), firstKept);
    if (samples.size() > cap)
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(samples.size() - cap));
}

double wrappedAngleStep(double step)
{
    constexpr double pi = std::numbers::pi;
    while (step > pi)
        step -= 2 * pi;
    while (step < -pi)
        step += 2 * pi;
    return step;
}

} // namespace

QRectF DesktopOrbitalPattingDetector::figureRect(QPointF avatarOrigin, QSizeF avatarSize,
                                                 const std::optional<QRectF>& normalizedBounds)
{
    if (!normalizedBounds)
        return {avatarOrigin, avatarSize};
    return {avatarOrigin.x() + normalizedBounds->x() * avatarSize.width(),
            avatarOrigin.y() + normalizedBounds->y() * avatarSize.height(),
            normalizedBounds->width() * avatarSize.width(), normalizedBounds->height() * avatarSize.height()};
}

QPointF DesktopOrbitalPattingDetector::presenceCentre(const QRectF& figure)
{
    return {figure.center().x(), figure.top() + presenceCentreHeightShare * figure.height()};
}

DesktopOrbitalPattingDetector::Radii DesktopOrbitalPattingDetector::radii(const QRectF& figure)
{
    const double s = std::min(figure.width(), figure.height());
    Radii radii;
    radii.contact = std::max(0.18 * s, 20.16);
    radii.ringInner = std::max(0.22 * s, 28.0);
    radii.sizeBasis = std::max(s, 60.0);
    radii.ringOuter = std::max(radii.ringInner + 20, 0.92 * radii.sizeBasis);
    return radii;
}

double DesktopOrbitalPattingDetector::minimumRubTravel(double sizeBasis)
{
    return std::max(0.22 * sizeBasis, 34.0);
}

double DesktopOrbitalPattingDetector::minimumRubSpan(double sizeBasis)
{
    return std::max(0.12 * sizeBasis, 18.0);
}

DesktopOrbitalPattingDetector::ArcSummary
DesktopOrbitalPattingDetector::arcSummary(const std::vector<AngleSample>& samples)
{
    if (samples.size() < 2)
        return {};
    double forward = 0;
    double backward = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double step = wrappedAngleStep(samples[i].angle - samples[i - 1].angle);
        if (step >= 0)
            forward += step;
        else
            backward -= step;
    }
    const ArcSummary summary{forward + backward, std::max(forward, backward)};
    if (!std::isfinite(summary.total) || !std::isfinite(summary.dominant))
        return {};
    return summary;
}

DesktopOrbitalPattingDetector::RubSummary
DesktopOrbitalPattingDetector::rubSummary(const std::vector<ContactSample>& samples,
                                          const QDateTime& reference)
{
    const QDateTime oldest = reference.addMSecs(-qint64(std::llround(contactWindowSeconds * 1000)));
    std::vector<QPointF> points;
    for (const ContactSample& sample : samples)
        if (sample.at >= oldest)
            points.push_back(sample.point);
    if (points.size() < 3)
        return {};
    RubSummary summary;
    double minX = points.front().x(), maxX = minX, minY = points.front().y(), maxY = minY;
    int directionX = 0;
    int directionY = 0;
    const auto noteDirection = [&summary](double step, int& direction) {
        if (std::abs(step) < minimumDirectionStep)
            return;
        const int now = step > 0 ? 1 : -1;
        if (direction != 0 && direction != now)
            summary.hasReversal = true;
        direction = now;
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF step = points[i] - points[i - 1];
        summary.travel += std::hypot(step.x(), step.y());
        noteDirection(step.x(), directionX);
        noteDirection(step.y(), directionY);
        minX = std::min(minX, points[i].x());
        maxX = std::max(maxX, points[i].x());
        minY = std::min(minY, points[i].y());
        maxY = std::max(maxY, points[i].y());
    }
    summary.span = std::max(maxX - minX, maxY - minY);
    return summary;
}

void DesktopOrbitalPattingDetector::reset()
{
    m_angles.clear();
    m_contacts.clear();
    m_recentContactAt.reset();
    m_hasExitedContactZoneSinceReset = false;
    m_wasInsideContactZone = false;
}

bool DesktopOrbitalPattingDetector::noteZones(double r, const Radii& radii, const QDateTime& now)
{
    const bool inside = r <= radii.contact;
    bool reentered = false;
    if (inside && !m_wasInsideContactZone && m_hasExitedContactZoneSinceReset) {
        m_recentContactAt = now;
        m_angles.clear();
        m_contacts.clear();
        reentered = true;
    }
    if (!inside)
        m_hasExitedContactZoneSinceReset = true;
    m_wasInsideContactZone = inside;
    return reentered;
}

void DesktopOrbitalPattingDetector::recordAngle(double angle, const QDateTime& at)
{
    m_angles.push_back({at, angle});
    prunePattingSamples(m_angles, at, angleWindowSeconds, sampleCap);
}

void DesktopOrbitalPattingDetector::recordContact(QPointF offset, const QDateTime& at)
{
    m_contacts.push_back({at, offset});
    prunePattingSamples(m_contacts, at, contactWindowSeconds, sampleCap);
}

bool DesktopOrbitalPattingDetector::arcAccepted(const ArcSummary& arc)
{
    return arc.dominant >= minimumDominantSweep && arc.dominant >= minimumDominantShare * arc.total;
}

bool DesktopOrbitalPattingDetector::rubAccepted(const RubSummary& rub, double sizeBasis)
{
    return rub.travel >= minimumRubTravel(sizeBasis) && rub.span >= minimumRubSpan(sizeBasis) &&
           rub.hasReversal;
}

double DesktopOrbitalPattingDetector::contactAgeSeconds(const QDateTime& now) const
{
    if (!m_recentContactAt)
        return std::numeric_limits<double>::infinity();
    return secondsBetween(*m_recentContactAt, now);
}

} // namespace plumora
