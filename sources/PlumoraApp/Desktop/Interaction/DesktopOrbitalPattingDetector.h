#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace plumora {

// Recognises petting strokes of the pointer around the figure's upper body: a circling sweep in
// the ring around it shortly after the pointer re-entered the contact zone, or a short rub back
// and forth on it. Holds the recent samples; knows nothing of the figure's state. Stage points,
// y down. Main thread.
class DesktopOrbitalPattingDetector
{
public:
    // The zones round the presence centre for a figure rectangle.
    struct Radii
    {
        double contact = 0;
        double ringInner = 0;
        double ringOuter = 0;
        // The size basis the rub thresholds scale with.
        double sizeBasis = 0;
    };

    struct ArcSummary
    {
        double total = 0;
        double dominant = 0;
    };

    struct RubSummary
    {
        double travel = 0;
        double span = 0;
        bool hasReversal = false;
    };

    struct AngleSample
    {
        QDateTime at;
        double angle = 0;
    };

    struct ContactSample
    {
        QDateTime at;
        QPointF point;
    };

    // Sample windows and caps.
    static constexpr double angleWindowSeconds = 0.82;
    static constexpr double contactWindowSeconds = 1.1;
    static constexpr std::size_t sampleCap = 16;
    // A circling stroke: the sweep in one direction, its share of the whole, and how recent the
    // contact before it must be.
    static constexpr double minimumDominantSweep = 1.65;
    static constexpr double minimumDominantShare = 0.72;
    static constexpr double maximumContactAgeSeconds = 0.9;
    // A step this long on one axis counts as a direction on it.
    static constexpr double minimumDirectionStep = 3;
    // Presence centre: this share of the figure height below its top.
    static constexpr double presenceCentreHeightShare = 0.34;

    // The figure's rectangle on the stage: the normalised bounds (top-left unit square of the
    // avatar frame) scaled into the frame, else the frame itself.
    static QRectF figureRect(QPointF avatarOrigin, QSizeF avatarSize,
                             const std::optional<QRectF>& normalizedBounds);
    static QPointF presenceCentre(const QRectF& figure);
    static Radii radii(const QRectF& figure);
    static double minimumRubTravel(double sizeBasis);
    static double minimumRubSpan(double sizeBasis);

    // Pure summaries over sample lists, exposed for the threshold tables.
    static ArcSummary arcSummary(const std::vector<AngleSample>& samples);
    static RubSummary rubSummary(const std::vector<ContactSample>& samples, const QDateTime& reference);

    // Empties both lists and forgets the contact-zone history; a first entry after this stamps
    // no contact.
    void reset();

    // One sample at `offset` from the presence centre (distance `r`), at `now`. Returns whether
    // the pointer has just re-entered the contact zone (both lists are emptied then).
    bool noteZones(double r, const Radii& radii, const QDateTime& now);
    void recordAngle(double angle, const QDateTime& at);
    void recordContact(QPointF offset, const QDateTime& at);

    ArcSummary arcSummary() const { return arcSummary(m_angles); }
    RubSummary rubSummary(const QDateTime& reference) const { return rubSummary(m_contacts, reference); }
    static bool arcAccepted(const ArcSummary& arc);
    static bool rubAccepted(const RubSummary& rub, double sizeBasis);
    // Seconds since the pointer last re-entered the contact zone (large when it never did).
    double contactAgeSeconds(const QDateTime& now) const;

    const std::vector<AngleSample>& angleSamples() const { return m_angles; }
    const std::vector<ContactSample>& contactSamples() const { return m_contacts; }
    const std::optional<QDateTime>& recentContactAt() const { return m_recentContactAt; }

private:
    std::vector<AngleSample> m_angles;
    std::vector<ContactSample> m_contacts;
    std::optional<QDateTime> m_recentContactAt;
    bool m_hasExitedContactZoneSinceReset = false;
    bool m_wasInsideContactZone = false;
};

} // namespace plumora
