#include "PlumoraApp/Desktop/Stage/DesktopCompanionFigurePlacement.h"

#include <cmath>

namespace plumora {

namespace {

// Halves round up, as the views' own rounding (Math.round) does, so the frame stands on the
// pixels it always stood on.
int roundedUp(double value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

DesktopCompanionFigurePlacement::DesktopCompanionFigurePlacement(QObject* parent) : QObject(parent) {}

DesktopCompanionFigurePlacement::~DesktopCompanionFigurePlacement() = default;

void DesktopCompanionFigurePlacement::setPosition(DesktopCompanionPositionModel* position)
{
    if (position == m_position)
        return;
    if (m_position)
        disconnect(m_position, nullptr, this, nullptr);
    m_position = position;
    if (m_position) {
        connect(m_position, &DesktopCompanionPositionModel::placeChanged, this,
                &DesktopCompanionFigurePlacement::relayout);
        connect(m_position, &DesktopCompanionPositionModel::facingChanged, this,
                &DesktopCompanionFigurePlacement::relayout);
        connect(m_position, &DesktopCompanionPositionModel::groundChanged, this,
                &DesktopCompanionFigurePlacement::relayout);
    }
    emit positionChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setStageModel(DesktopStageModel* model)
{
    if (model == m_stageModel)
        return;
    if (m_stageModel)
        disconnect(m_stageModel, nullptr, this, nullptr);
    m_stageModel = model;
    if (m_stageModel) {
        for (const auto signal :
             {&DesktopStageModel::desktopIsWalkingChanged, &DesktopStageModel::desktopIsTurningChanged,
              &DesktopStageModel::desktopIsDraggingChanged, &DesktopStageModel::desktopIsAirborneChanged})
            connect(m_stageModel, signal, this, &DesktopCompanionFigurePlacement::relayout);
    }
    emit stageModelChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setStageState(DesktopCompanionStageState* state)
{
    if (state == m_stageState)
        return;
    if (m_stageState)
        disconnect(m_stageState, nullptr, this, nullptr);
    m_stageState = state;
    if (m_stageState)
        connect(m_stageState, &DesktopCompanionStageState::renderSecondsChanged, this,
                &DesktopCompanionFigurePlacement::renderTicked);
    emit stageStateChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setStageSize(QSizeF size)
{
    if (size == m_stageSize)
        return;
    m_stageSize = size;
    emit stageSizeChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setFigureSize(QSizeF size)
{
    if (size == m_figureSize)
        return;
    m_figureSize = size;
    emit figureSizeChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setShadowSize(QSizeF size)
{
    if (size == m_shadowSize)
        return;
    m_shadowSize = size;
    emit shadowSizeChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setPackID(const QString& packID)
{
    if (packID == m_packID)
        return;
    m_packID = packID;
    emit packIDChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setHolds(bool holds)
{
    if (holds == m_holds)
        return;
    m_holds = holds;
    emit holdsChanged();
    relayout();
}

void DesktopCompanionFigurePlacement::setFigureView(NativeSpineRenderView* view)
{
    if (view == m_figureView)
        return;
    m_figureView = view;
    emit figureViewChanged();
    // A view that goes keeps its last shift, which was none unless the items were held.
    shiftFigure();
}

void DesktopCompanionFigurePlacement::setShadowWindow(GroundShadowWindow* window)
{
    if (window == m_shadowWindow)
        return;
    m_shadowWindow = window;
    emit shadowWindowChanged();
    if (m_shadowWindow)
        m_shadowWindow->setRect(m_shadowRect);
}

bool DesktopCompanionFigurePlacement::shadowBreathes() const
{
    return m_stageModel && (m_stageModel->desktopIsWalking() || m_stageModel->desktopIsTurning());
}

void DesktopCompanionFigurePlacement::renderTicked()
{
    // Only a breathing shadow follows the render time; at any other live frame (a hop, a
    // reaction) nothing here moves.
    if (shadowBreathes())
        relayout();
    // A render tick (a turn's shadow, a float) asks for a frame before the window begins it: a
    // pose due by then goes into that frame, not into one of its own drawn straight after.
    if (m_figureView)
        m_figureView->joinMove();
}

QPointF DesktopCompanionFigurePlacement::liveFigureOrigin() const
{
    if (!m_position)
        return {double(roundedUp(m_stageSize.width() * 0.6)),
                m_stageSize.height() - m_figureSize.height() - 56};
    return m_position->figureOrigin(m_stageSize, m_figureSize, m_position->progress(), m_position->lift(),
                                    m_packID);
}

QRectF DesktopCompanionFigurePlacement::liveShadowRect(QPointF origin) const
{
    if (!m_position)
        return {origin.x() + (m_figureSize.width() - m_shadowSize.width()) / 2,
                m_stageSize.height() - 0.32 * m_shadowSize.height() - m_shadowSize.height() / 2,
                m_shadowSize.width(), m_shadowSize.height()};
    const DesktopStageModel* stage = m_stageModel;
    const bool breathes = shadowBreathes();
    return m_position->groundShadowRect(
        m_stageSize, m_figureSize, m_shadowSize, m_position->progress(), m_position->lift(),
        m_position->facingRight(), m_packID, stage && stage->desktopIsDragging(),
        stage && stage->desktopIsAirborne(), stage && stage->desktopIsWalking(),
        stage && stage->desktopIsTurning(), breathes && m_stageState ? m_stageState->renderSeconds() : 0);
}

void DesktopCompanionFigurePlacement::relayout()
{
    const QPointF origin = liveFigureOrigin();
    const double turn = m_position ? m_position->turnCorrection(m_position->facingRight(), m_packID) : 0;
    m_figurePlace = QPoint(roundedUp(origin.x() + turn), roundedUp(origin.y()));
    const bool castBefore = castsShadow();
    m_shadowRect = liveShadowRect(origin);
    if (!m_holds || !m_placed) {
        m_placed = true;
        if (m_itemPlace != m_figurePlace) {
            m_itemPlace = m_figurePlace;
            emit itemPlaceChanged();
        }
        if (m_itemShadowRect != m_shadowRect) {
            m_itemShadowRect = m_shadowRect;
            emit itemShadowRectChanged();
        }
    }
    if (castsShadow() != castBefore)
        emit castsShadowChanged();
    if (m_shadowWindow)
        m_shadowWindow->setRect(m_shadowRect);
    shiftFigure();
}

void DesktopCompanionFigurePlacement::shiftFigure()
{
    if (m_figureView)
        m_figureView->setPlaceShift(m_holds ? QPointF(m_figurePlace - m_itemPlace) : QPointF());
}

} // namespace plumora
