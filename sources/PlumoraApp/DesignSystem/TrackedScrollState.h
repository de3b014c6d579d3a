#pragma once

#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraApp/DesignSystem/TrackedScrollGeometry.h"
#include "PlumoraAppSupport/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

// The state of one tracked scroll area: the observed geometry, the thumb it gives, and when the
// thumb shows. Any change of the scroll offset shows the thumb; it hides 1.2 seconds after the
// last one unless the pointer is over the area, and hovering shows it with no timer.
class TrackedScrollState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The hide timer's clock; without one the thumb, once shown, stays.
    Q_PROPERTY(plumora::PlumoraViewClock* clock READ clock WRITE setClock NOTIFY clockChanged)
    // Fixed height of the scroll area, in points.
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY geometryChanged)
    // Whether the content is more than a point taller than the viewport (track and thumb exist).
    Q_PROPERTY(bool needsScroll READ needsScroll NOTIFY geometryChanged)
    // Length of the track, between its 4-point insets.
    Q_PROPERTY(double trackLength READ trackLength NOTIFY geometryChanged)
    Q_PROPERTY(double thumbHeight READ thumbHeight NOTIFY geometryChanged)
    // The thumb's top, from the top of the track.
    Q_PROPERTY(double thumbOffset READ thumbOffset NOTIFY geometryChanged)
    // Scroll position as a fraction 0…1 of the scrollable range.
    Q_PROPERTY(double scrollFraction READ scrollFraction NOTIFY geometryChanged)
    Q_PROPERTY(bool thumbVisible READ thumbVisible NOTIFY thumbVisibleChanged)
    // Whether the pointer is over the scroll area.
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged)

public:
    static constexpr double hideDelay = 1.2;

    explicit TrackedScrollState(QObject* parent = nullptr);
    ~TrackedScrollState() override;

    PlumoraViewClock* clock() const { return m_clock; }
    void setClock(PlumoraViewClock* clock);
    double height() const { return m_geometry.height; }
    void setHeight(double height);

    bool needsScroll() const { return m_geometry.needsScroll(); }
    double trackLength() const { return m_geometry.trackLength(); }
    double thumbHeight() const { return m_geometry.thumbHeight(); }
    double thumbOffset() const { return m_geometry.thumbOffset(); }
    double scrollFraction() const { return m_geometry.scrollFraction; }
    bool thumbVisible() const { return m_thumbVisible; }
    bool hovering() const { return m_hovering; }
    void setHovering(bool hovering);

    // Reports the scroll geometry: the content offset less the top inset, the content's height
    // and the visible height. Repeating the last report does nothing.
    Q_INVOKABLE void observe(double offset, double contentHeight, double viewportHeight);

Q_SIGNALS:
    void clockChanged();
    void geometryChanged();
    void thumbVisibleChanged();
    void hoveringChanged();

private:
    struct Observed
    {
        double offset;
        double contentHeight;
        double viewportHeight;
        bool operator==(const Observed&) const = default;
    };

    void revealThumb(bool persistent);
    void scheduleThumbHide();
    void setThumbVisible(bool visible);

    QPointer<PlumoraViewClock> m_clock;
    std::unique_ptr<ClockTimer> m_fadeOut;
    TrackedScrollGeometry m_geometry;
    std::optional<Observed> m_lastObserved;
    bool m_thumbVisible = false;
    bool m_hovering = false;
};

} // namespace plumora
