#pragma once

#include "PlumoraAppSupport/ClockTimer.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace plumora {

class PlumoraViewClock;

// The composer's waveform band, drawn frame by frame (at most 24 a second while shown) from
// DesktopComposerWaveformLook, its ends faded out. Takes no input.
class DesktopComposerWaveformBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    Q_MOC_INCLUDE("PlumoraApp/DesignSystem/PlumoraViewClock.h")
    QML_ELEMENT
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY inputsChanged)
    Q_PROPERTY(double inputLevel READ inputLevel WRITE setInputLevel NOTIFY inputsChanged)
    Q_PROPERTY(bool requiresInputForMotion READ requiresInputForMotion WRITE setRequiresInputForMotion NOTIFY
                   inputsChanged)
    // The time the waves drift with; without it they stand still.
    Q_PROPERTY(plumora::PlumoraViewClock* viewClock READ viewClock WRITE setViewClock NOTIFY viewClockChanged)

public:
    explicit DesktopComposerWaveformBackdrop(QQuickItem* parent = nullptr);
    ~DesktopComposerWaveformBackdrop() override;

    bool isActive() const { return m_active; }
    void setIsActive(bool active);
    double inputLevel() const { return m_level; }
    void setInputLevel(double level);
    bool requiresInputForMotion() const { return m_requiresInput; }
    void setRequiresInputForMotion(bool needsInput);
    PlumoraViewClock* viewClock() const { return m_viewClock; }
    void setViewClock(PlumoraViewClock* clock);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void inputsChanged();
    void viewClockChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void syncTicking();

    bool m_active = false;
    double m_level = 0;
    bool m_requiresInput = false;
    PlumoraViewClock* m_viewClock = nullptr;
    std::unique_ptr<ClockTimer> m_ticks;
};

} // namespace plumora
