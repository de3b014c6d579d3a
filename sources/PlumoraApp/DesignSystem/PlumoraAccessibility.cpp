#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"

#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace plumora {

namespace {

// Views live on the main thread only, so plain statics are enough.
QPointer<AccessibilitySettings>& followedSettings()
{
    static QPointer<AccessibilitySettings> settings;
    return settings;
}

std::vector<PlumoraAccessibility*>& liveInstances()
{
    static std::vector<PlumoraAccessibility*> instances;
    return instances;
}

} // namespace

PlumoraAccessibility::PlumoraAccessibility(QObject* parent) : QObject(parent)
{
    liveInstances().push_back(this);
    attach(followedSettings());
}

PlumoraAccessibility::~PlumoraAccessibility()
{
    auto& instances = liveInstances();
    instances.erase(std::remove(instances.begin(), instances.end(), this), instances.end());
}

void PlumoraAccessibility::follow(AccessibilitySettings* settings)
{
    followedSettings() = settings;
    for (PlumoraAccessibility* instance : liveInstances())
        instance->attach(settings);
}

void PlumoraAccessibility::attach(AccessibilitySettings* settings)
{
    disconnect(m_motionConnection);
    disconnect(m_transparencyConnection);
    disconnect(m_differentiateConnection);
    disconnect(m_destroyedConnection);
    if (!settings) {
        apply(false, false, false);
        return;
    }
    m_motionConnection =
        connect(settings, &AccessibilitySettings::reduceMotionChanged, this,
                [this](bool on) { apply(on, m_reduceTransparency, m_differentiateWithoutColor); });
    m_transparencyConnection =
        connect(settings, &AccessibilitySettings::reduceTransparencyChanged, this,
                [this](bool on) { apply(m_reduceMotion, on, m_differentiateWithoutColor); });
    m_differentiateConnection =
        connect(settings, &AccessibilitySettings::differentiateWithoutColorChanged, this,
                [this](bool on) { apply(m_reduceMotion, m_reduceTransparency, on); });
    // A source destroyed before the views reads as off from then on.
    m_destroyedConnection = connect(settings, &QObject::destroyed, this, [this] { attach(nullptr); });
    apply(settings->reduceMotion(), settings->reduceTransparency(), settings->differentiateWithoutColor());
}

void PlumoraAccessibility::apply(bool reduceMotion, bool reduceTransparency, bool differentiateWithoutColor)
{
    const bool motionChanged = reduceMotion != m_reduceMotion;
    const bool transparencyChanged = reduceTransparency != m_reduceTransparency;
    const bool differentiateChanged = differentiateWithoutColor != m_differentiateWithoutColor;
    m_reduceMotion = reduceMotion;
    m_reduceTransparency = reduceTransparency;
    m_differentiateWithoutColor = differentiateWithoutColor;
    if (motionChanged)
        emit reduceMotionChanged();
    if (transparencyChanged)
        emit reduceTransparencyChanged();
    if (differentiateChanged)
        emit differentiateWithoutColorChanged();
}

} // namespace plumora
