#include "PlumoraApp/Nook/NookOverlayModel.h"

#include "PlumoraApp/Nook/NookActivityBeatRunner.h"
#include "PlumoraApp/Nook/NookCompanionAnimationModel.h"
#include "PlumoraApp/Nook/NookCustomizationActions.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Nook/NookRoomModel.h"

#include <algorithm>

namespace plumora {

namespace {

// The spring's frame rate: one step each display frame.
constexpr Duration kSpringTick = std::chrono::milliseconds(16);
// A late tick moves the spring at most this far at once.
constexpr double kLongestSpringStep = 0.05;

} // namespace

NookOverlayModel::NookOverlayModel(Parts parts, QObject* parent)
    : QObject(parent), m_room(parts.room), m_presentation(parts.presentation),
      m_companionAnimation(parts.companionAnimation), m_beats(parts.beats), m_clock(parts.clock),
      m_springTick(parts.clock)
{
    m_spring.settle(progress());
    connect(&parts.presentation, &NookPresentationModel::nookExpansionProgressChanged, this,
            &NookOverlayModel::followProgress);
    connect(&parts.presentation, &NookPresentationModel::nookEditingEnabledChanged, this,
            &NookOverlayModel::framingChanged);
    connect(&parts.room, &NookRoomModel::roomChanged, this, &NookOverlayModel::framingChanged);
}

NookOverlayModel::~NookOverlayModel() = default;

double NookOverlayModel::progress() const
{
    return m_presentation.nookExpansionProgress();
}

void NookOverlayModel::setGeometry(const NookOverlayGeometry& geometry)
{
    if (geometry.notchBox == m_geometry.notchBox &&
        geometry.hasHardwareNotch == m_geometry.hasHardwareNotch &&
        geometry.trueNotchSize == m_geometry.trueNotchSize)
        return;
    m_geometry = geometry;
    emit framingChanged();
}

void NookOverlayModel::setNotchBoxWidth(double value)
{
    NookOverlayGeometry next = m_geometry;
    next.notchBox.setWidth(value);
    setGeometry(next);
}

void NookOverlayModel::setNotchBoxHeight(double value)
{
    NookOverlayGeometry next = m_geometry;
    next.notchBox.setHeight(value);
    setGeometry(next);
}

void NookOverlayModel::setHasHardwareNotch(bool value)
{
    NookOverlayGeometry next = m_geometry;
    next.hasHardwareNotch = value;
    setGeometry(next);
}

void NookOverlayModel::setTrueNotchWidth(double value)
{
    NookOverlayGeometry next = m_geometry;
    next.trueNotchSize.setWidth(value);
    setGeometry(next);
}

void NookOverlayModel::setTrueNotchHeight(double value)
{
    NookOverlayGeometry next = m_geometry;
    next.trueNotchSize.setHeight(value);
    setGeometry(next);
}

void NookOverlayModel::setAnimatesExpansion(bool animates)
{
    if (m_animatesExpansion == animates)
        return;
    m_animatesExpansion = animates;
    emit animatesExpansionChanged();
    if (!animates)
        followProgress();
}

void NookOverlayModel::followProgress()
{
    if (!m_animatesExpansion) {
        m_springTick.stop();
        m_spring.settle(progress());
        emit framingChanged();
        return;
    }
    // The thresholds read the model's progress at once; the size follows on the spring.
    emit framingChanged();
    if (m_springTick.isActive())
        return;
    m_lastSpringStep = m_clock.monotonicNow();
    m_springTick.startRepeating(kSpringTick, [this] { stepSpring(); });
}

void NookOverlayModel::stepSpring()
{
    const Duration now = m_clock.monotonicNow();
    const double elapsed = std::chrono::duration<double>(now - m_lastSpringStep).count();
    m_lastSpringStep = now;
    if (m_spring.step(progress(), std::min(elapsed, kLongestSpringStep)))
        m_springTick.stop();
    emit framingChanged();
}

double NookOverlayModel::windowScaleBoost() const
{
    return m_geometry.windowFraming(displayProgress(), m_room.rendersAssetsAtAuthoredScale()).scale;
}

double NookOverlayModel::windowLift() const
{
    return m_geometry.windowFraming(displayProgress(), m_room.rendersAssetsAtAuthoredScale()).lift;
}

bool NookOverlayModel::showsEditButton() const
{
    return m_room.customisable();
}

bool NookOverlayModel::showsEditorPanel() const
{
    return NookOverlayGeometry::showsEditorPanel(progress(), m_presentation.nookEditingEnabled(),
                                                 m_room.customisable());
}

void NookOverlayModel::press(double windowY, double x, double y)
{
    m_press = NookPress{windowY, {x, y}};
    m_dragStartExpansion = progress();
}

void NookOverlayModel::move(double windowY)
{
    if (m_press)
        dragTo(NookPressClassifier::verticalTranslation(m_press->windowY, windowY));
}

void NookOverlayModel::release(double windowY, double x, double y, double viewWidth, double viewHeight)
{
    const NookRelease outcome =
        NookPressClassifier::classifyRelease(m_press, windowY, {x, y}, {viewWidth, viewHeight});
    m_press.reset();
    switch (outcome.kind) {
    case NookRelease::Kind::dragEnded:
        endDrag(outcome.translation);
        break;
    case NookRelease::Kind::editClick:
        m_room.actions()->toggleNookEditing();
        break;
    case NookRelease::Kind::leftClick:
        emit primaryClicked();
        break;
    }
}

void NookOverlayModel::handlePress(double windowY)
{
    m_handlePressY = windowY;
    m_dragStartExpansion = progress();
}

void NookOverlayModel::handleMove(double windowY)
{
    if (m_handlePressY)
        dragTo(NookPressClassifier::verticalTranslation(*m_handlePressY, windowY));
}

void NookOverlayModel::handleRelease(double windowY)
{
    // A release without a press ends a drag of 0 from where the last drag began.
    const double translation =
        m_handlePressY ? NookPressClassifier::verticalTranslation(*m_handlePressY, windowY) : 0;
    m_handlePressY.reset();
    endDrag(translation);
}

void NookOverlayModel::dragTo(double translation)
{
    m_presentation.setNookExpansionProgress(m_geometry.progressForDrag(m_dragStartExpansion, translation));
}

void NookOverlayModel::endDrag(double translation)
{
    m_presentation.setNookExpanded(
        NookOverlayGeometry::expandsAtDragEnd(m_geometry.progressForDrag(m_dragStartExpansion, translation)));
}

} // namespace plumora
