#include "PlumoraApp/Desktop/Selector/CompanionSelectorOverlayModel.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Preview/CompanionNormalizedPreviewCache.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QBuffer>

namespace plumora {

namespace {

// The picture travels to the figure view's image source as PNG data, so no image provider has to
// outlive the model.
QUrl pictureUrl(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
}

} // namespace

CompanionSelectorOverlayModel::CompanionSelectorOverlayModel(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_store(parts.renderer
                  ? std::make_unique<CompanionPreviewStore>(parts.renderer)
                  : std::make_unique<CompanionPreviewStore>(&SpineCompanionSceneLoading::semanticCatalog))
{
    connect(&m_parts.menu, &MenuRoutingModel::companionSelectorPresentedChanged, this,
            &CompanionSelectorOverlayModel::onPresentedChanged);
    connect(&m_parts.menu, &MenuRoutingModel::companionSelectorPresentedChanged, this,
            &CompanionSelectorOverlayModel::shownChanged);
    connect(&m_parts.menu, &MenuRoutingModel::companionSelectorOverlayPromotedChanged, this,
            &CompanionSelectorOverlayModel::shownChanged);
    connect(&m_parts.scene, &CompanionSceneModel::companionRosterChanged, this,
            &CompanionSelectorOverlayModel::onRosterChanged);
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &CompanionSelectorOverlayModel::rebuildCards);
    connect(&m_parts.activation, &CompanionActivation::companionSwapRunningChanged, this,
            &CompanionSelectorOverlayModel::cardsEnabledChanged);
    rebuildCards();
}

CompanionSelectorOverlayModel::~CompanionSelectorOverlayModel()
{
    cancelRenders();
}

bool CompanionSelectorOverlayModel::presented() const
{
    return m_parts.menu.companionSelectorPresented();
}

bool CompanionSelectorOverlayModel::shown() const
{
    return m_parts.menu.companionSelectorPresented() || m_parts.menu.companionSelectorOverlayPromoted();
}

bool CompanionSelectorOverlayModel::cardsEnabled() const
{
    return !m_parts.activation.companionSwapRunning();
}

std::size_t CompanionSelectorOverlayModel::runningRenders() const
{
    std::size_t running = 0;
    for (const auto& [id, task] : m_renders)
        running += task->isRunning() ? 1 : 0;
    return running;
}

CompanionSelectorFocus CompanionSelectorOverlayModel::focusRules() const
{
    std::vector<CompanionSelectorFocus::Card> cards;
    for (const CompanionPack& pack : m_parts.scene.companionRoster())
        cards.push_back({pack.id(), m_parts.activation.isCompanionPackAvailable(pack)});
    const CompanionPack* selected = m_parts.scene.selectedPack();
    return CompanionSelectorFocus(std::move(cards), selected ? std::optional(selected->id()) : std::nullopt);
}

void CompanionSelectorOverlayModel::setFocus(const std::optional<CompanionSelectorFocusTarget>& focus)
{
    if (m_focus == focus)
        return;
    m_focus = focus;
    rebuildCards();
    Q_EMIT focusChanged();
}

void CompanionSelectorOverlayModel::moveFocus(const QString& direction)
{
    using Move = CompanionSelectorFocus::Move;
    static const std::map<QString, Move> moves{{QStringLiteral("up"), Move::up},
                                               {QStringLiteral("down"), Move::down},
                                               {QStringLiteral("left"), Move::left},
                                               {QStringLiteral("right"), Move::right}};
    const auto move = moves.find(direction);
    if (move == moves.end())
        return;
    setFocus(focusRules().moved(m_focus, move->second));
}

void CompanionSelectorOverlayModel::focusCard(const QString& packID)
{
    const auto target = CompanionSelectorFocusTarget::pack(packID);
    if (focusRules().isValid(target))
        setFocus(target);
}

void CompanionSelectorOverlayModel::focusClose()
{
    setFocus(CompanionSelectorFocusTarget::close());
}

void CompanionSelectorOverlayModel::activate(const QString& packID)
{
    m_parts.activation.activateCompanionFromSelector(packID);
}

void CompanionSelectorOverlayModel::dismiss()
{
    m_parts.activation.dismissCompanionSelector();
}

void CompanionSelectorOverlayModel::onPresentedChanged()
{
    Q_EMIT presentedChanged();
    if (!presented()) {
        // The cards go with the island: their renders stop and write nothing.
        cancelRenders();
        m_rendered.clear();
        m_pictureUrls.clear();
        setFocus(std::nullopt);
        rebuildCards();
        return;
    }
    rebuildCards();
    startMissingRenders();
    // On the next turn, once the island's focusable cards exist.
    m_focusSeed.start(Duration::zero(), [this] {
        if (presented())
            setFocus(focusRules().initialTarget());
    });
}

void CompanionSelectorOverlayModel::onRosterChanged()
{
    rebuildCards();
    if (!presented())
        return;
    startMissingRenders();
    m_focusSeed.start(Duration::zero(), [this] {
        if (!presented())
            return;
        const CompanionSelectorFocus rules = focusRules();
        if (!m_focus || !rules.isValid(*m_focus))
            setFocus(rules.initialTarget());
    });
}

void CompanionSelectorOverlayModel::rebuildCards()
{
    QList<CompanionSelectorCard> cards;
    const CompanionPack* selected = m_parts.scene.selectedPack();
    for (const CompanionPack& pack : m_parts.scene.companionRoster()) {
        CompanionSelectorCard card;
        card.packID = pack.id();
        card.displayName = pack.displayName();
        card.symbolName = pack.previewSymbolName();
        card.active = selected && selected->id() == pack.id();
        card.available = m_parts.activation.isCompanionPackAvailable(pack);
        card.focused = m_focus && m_focus->packID == pack.id();
        if (presented())
            card.picture = cardPicture(pack);
        cards.push_back(card);
    }
    if (cards == m_cards)
        return;
    m_cards = cards;
    Q_EMIT cardsChanged();
}

QUrl CompanionSelectorOverlayModel::cardPicture(const CompanionPack& pack)
{
    // Encoded once per picture: the cards are rebuilt on every focus move.
    if (const auto known = m_pictureUrls.find(pack.id()); known != m_pictureUrls.end())
        return known->second;
    QImage picture = m_parts.previews.image(pack);
    if (picture.isNull()) {
        const auto rendered = m_rendered.find(pack.id());
        if (rendered == m_rendered.end())
            return {};
        picture = rendered->second;
    }
    return m_pictureUrls[pack.id()] = pictureUrl(picture);
}

void CompanionSelectorOverlayModel::startMissingRenders()
{
    for (const CompanionPack& pack : m_parts.scene.companionRoster()) {
        if (!m_parts.previews.image(pack).isNull() || m_rendered.count(pack.id()))
            continue;
        auto& task = m_renders[pack.id()];
        // One render per card; a cancelled one still waiting on the store writes nothing.
        if (task && task->isRunning() && !task->handle().isCancelled())
            continue;
        if (!task)
            task = std::make_unique<SerialTask>(m_parts.clock, this, QStringLiteral("selector card preview"));
        task->start([this, pack](TaskContext context) { return render(std::move(context), pack); });
    }
}

void CompanionSelectorOverlayModel::cancelRenders()
{
    for (auto& [id, task] : m_renders)
        task->cancel();
}

QCoro::Task<> CompanionSelectorOverlayModel::render(TaskContext context, CompanionPack pack)
{
    // Named first: GCC 12 destroys temporaries made inside a co_await expression twice.
    std::optional<CompanionPack> request(pack);
    const CompanionPreviewStyle style(previewPixels, previewPixels, 0);
    CompanionPreviewSnapshot snapshot = co_await m_store->image(std::move(request), style);
    if (context.isCancelled())
        co_return;
    // No image: the symbol stays, and the next opening asks again.
    if (snapshot.image.isNull())
        co_return;
    m_rendered[pack.id()] = CompanionPreviewImageNormalizer::normalize(snapshot.image);
    rebuildCards();
}

} // namespace plumora
