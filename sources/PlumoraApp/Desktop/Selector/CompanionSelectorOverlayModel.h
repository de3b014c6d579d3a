#pragma once

#include "PlumoraApp/Desktop/Selector/CompanionSelectorFocus.h"
#include "PlumoraApp/Desktop/Selector/CompanionSelectorIslandGeometry.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewStore.h"
#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraAppSupport/Task.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace plumora {

class Clock;
class CompanionActivation;
class CompanionNormalizedPreviewCache;
class CompanionPack;
class CompanionSceneModel;
class MenuRoutingModel;

// One card of the selector island as its view draws it.
struct CompanionSelectorCard
{
    Q_GADGET
    QML_VALUE_TYPE(companionSelectorCard)
    Q_PROPERTY(QString packID MEMBER packID CONSTANT)
    // Reaches the user only through accessibility: the card draws no name.
    Q_PROPERTY(QString displayName MEMBER displayName CONSTANT)
    Q_PROPERTY(QString symbolName MEMBER symbolName CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)
    Q_PROPERTY(bool available MEMBER available CONSTANT)
    Q_PROPERTY(bool focused MEMBER focused CONSTANT)
    // The normalised still picture; empty while there is none (the symbol shows).
    Q_PROPERTY(QUrl picture MEMBER picture CONSTANT)

public:
    QString packID;
    QString displayName;
    QString symbolName;
    bool active = false;
    bool available = false;
    bool focused = false;
    QUrl picture;
    friend bool operator==(const CompanionSelectorCard&, const CompanionSelectorCard&) = default;
};

// The companion selector island over the desktop: its cards in roster order, the keyboard focus
// and what the island's buttons and keys do. The cards' pictures come from the normalised preview
// cache; a pack without one is rendered in the background while the island shows, and closing the
// island cancels that render before it writes. Main thread.
class CompanionSelectorOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(QList<plumora::CompanionSelectorCard> cards READ cards NOTIFY cardsChanged)
    // The close button has the keyboard focus.
    Q_PROPERTY(bool closeFocused READ closeFocused NOTIFY focusChanged)
    // The focused card's pack, empty when the focus is elsewhere.
    Q_PROPERTY(QString focusedPackID READ focusedPackID NOTIFY focusChanged)
    // Cards are disabled while a companion swap runs.
    Q_PROPERTY(bool cardsEnabled READ cardsEnabled NOTIFY cardsEnabledChanged)

public:
    struct Parts
    {
        Clock& clock;
        MenuRoutingModel& menu;
        const CompanionSceneModel& scene;
        CompanionActivation& activation;
        CompanionNormalizedPreviewCache& previews;
        // Draws the background renders; none: the live scenes' renderer.
        CompanionPreviewStore::Renderer renderer = {};
    };
    static constexpr int previewPixels = 420;

    explicit CompanionSelectorOverlayModel(const Parts& parts, QObject* parent = nullptr);
    ~CompanionSelectorOverlayModel() override;

    bool presented() const;
    // The island is on screen: presented, or promoted over the overlay.
    bool shown() const;
    const QList<CompanionSelectorCard>& cards() const { return m_cards; }
    bool closeFocused() const { return m_focus && m_focus->isClose(); }
    QString focusedPackID() const { return m_focus && m_focus->packID ? *m_focus->packID : QString(); }
    const std::optional<CompanionSelectorFocusTarget>& focus() const { return m_focus; }
    bool cardsEnabled() const;
    // Renders for cards without a picture that have not returned yet (cancelled ones too).
    std::size_t runningRenders() const;

    // The arrow keys ("up", "down", "left", "right"); any other text does nothing.
    Q_INVOKABLE void moveFocus(const QString& direction);
    // The platform moved the focus onto a card or the close button.
    Q_INVOKABLE void focusCard(const QString& packID);
    Q_INVOKABLE void focusClose();
    // A card's press, whatever its state (the activation decides).
    Q_INVOKABLE void activate(const QString& packID);
    // Backdrop click, close button, Escape.
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void presentedChanged();
    void shownChanged();
    void cardsChanged();
    void focusChanged();
    void cardsEnabledChanged();

private:
    CompanionSelectorFocus focusRules() const;
    void setFocus(const std::optional<CompanionSelectorFocusTarget>& focus);
    void onPresentedChanged();
    void onRosterChanged();
    void rebuildCards();
    QUrl cardPicture(const CompanionPack& pack);
    void startMissingRenders();
    void cancelRenders();
    QCoro::Task<> render(TaskContext context, CompanionPack pack);

    Parts m_parts;
    QList<CompanionSelectorCard> m_cards;
    std::optional<CompanionSelectorFocusTarget> m_focus;
    // Pictures rendered for packs the cache has none of, while the island shows.
    std::map<QString, QImage> m_rendered;
    std::map<QString, QUrl> m_pictureUrls;
    std::unique_ptr<CompanionPreviewStore> m_store;
    // Last: cancelled before what they write goes.
    std::map<QString, std::unique_ptr<SerialTask>> m_renders;
    // Seeds the focus on the next turn, once the island's focusable cards exist.
    ClockTimer m_focusSeed{m_parts.clock};
};

} // namespace plumora
