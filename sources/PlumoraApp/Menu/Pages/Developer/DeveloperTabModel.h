#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class DeveloperRuntimeCardModel;
class DeveloperTuningCardModel;
class DeveloperProactivityCardModel;
class DeveloperGiftLabCardModel;
class DeveloperConversationGesturesCardModel;
class DeveloperBrowserAwarenessCardModel;
class DeveloperDiagnosticsCardModel;
class DeveloperJumpLabCardModel;
class DeveloperEngagementLabCardModel;
class DeveloperJourneyLabCardModel;

// The developer tab's page model: which cards it stacks, in order, and the parts they read.
class DeveloperTabModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the developer page's parts")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperRuntimeCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperTuningCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperProactivityCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperGiftLabCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperBrowserAwarenessCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperDiagnosticsCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperJumpLabCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperEngagementLabCardModel.h")
    Q_MOC_INCLUDE("PlumoraApp/Menu/Pages/Developer/DeveloperJourneyLabCardModel.h")
    // The keys of the cards shown, top to bottom ("runtime", ...).
    Q_PROPERTY(QStringList cards READ cards CONSTANT)
    // The "Companion Runtime" card.
    Q_PROPERTY(plumora::DeveloperRuntimeCardModel* runtimeCard READ runtimeCard CONSTANT)
    // The "Companion Tuning" card.
    Q_PROPERTY(plumora::DeveloperTuningCardModel* tuningCard READ tuningCard CONSTANT)
    // The "Proactivity" card.
    Q_PROPERTY(plumora::DeveloperProactivityCardModel* proactivityCard READ proactivityCard CONSTANT)
    // The "Gift Animation Lab" card.
    Q_PROPERTY(plumora::DeveloperGiftLabCardModel* giftLabCard READ giftLabCard CONSTANT)
    // The "Conversation Gestures" card.
    Q_PROPERTY(plumora::DeveloperConversationGesturesCardModel* conversationGesturesCard READ
                   conversationGesturesCard CONSTANT)
    // The "Browser Awareness" card.
    Q_PROPERTY(
        plumora::DeveloperBrowserAwarenessCardModel* browserAwarenessCard READ browserAwarenessCard CONSTANT)
    // The "Diagnostics" card.
    Q_PROPERTY(plumora::DeveloperDiagnosticsCardModel* diagnosticsCard READ diagnosticsCard CONSTANT)
    // The "Jump Lab" card.
    Q_PROPERTY(plumora::DeveloperJumpLabCardModel* jumpLabCard READ jumpLabCard CONSTANT)
    // The "Engagement Lab" card.
    Q_PROPERTY(plumora::DeveloperEngagementLabCardModel* engagementLabCard READ engagementLabCard CONSTANT)
    // The "Journey Lab" card.
    Q_PROPERTY(plumora::DeveloperJourneyLabCardModel* journeyLabCard READ journeyLabCard CONSTANT)

public:
    // The cards' models, which outlive the tab's.
    struct Cards
    {
        DeveloperRuntimeCardModel& runtime;
        DeveloperTuningCardModel& tuning;
        DeveloperProactivityCardModel& proactivity;
        DeveloperGiftLabCardModel& giftLab;
        DeveloperConversationGesturesCardModel& conversationGestures;
        DeveloperBrowserAwarenessCardModel& browserAwareness;
        DeveloperDiagnosticsCardModel& diagnostics;
        DeveloperJumpLabCardModel& jumpLab;
        DeveloperEngagementLabCardModel& engagementLab;
        DeveloperJourneyLabCardModel& journeyLab;
    };

    explicit DeveloperTabModel(const Cards& cards, QObject* parent = nullptr);

    QStringList cards() const;
    // The content's place after a wheel event over the tab (see DeveloperPageScroll).
    Q_INVOKABLE double wheelScrolledContentY(double contentY, double contentHeight, double viewHeight,
                                             int angleDeltaY, int pixelDeltaY) const;
    DeveloperRuntimeCardModel* runtimeCard() const { return &m_cards.runtime; }
    DeveloperTuningCardModel* tuningCard() const { return &m_cards.tuning; }
    DeveloperProactivityCardModel* proactivityCard() const { return &m_cards.proactivity; }
    DeveloperGiftLabCardModel* giftLabCard() const { return &m_cards.giftLab; }
    DeveloperConversationGesturesCardModel* conversationGesturesCard() const
    {
        return &m_cards.conversationGestures;
    }
    DeveloperBrowserAwarenessCardModel* browserAwarenessCard() const { return &m_cards.browserAwareness; }
    DeveloperDiagnosticsCardModel* diagnosticsCard() const { return &m_cards.diagnostics; }
    DeveloperJumpLabCardModel* jumpLabCard() const { return &m_cards.jumpLab; }
    DeveloperEngagementLabCardModel* engagementLabCard() const { return &m_cards.engagementLab; }
    DeveloperJourneyLabCardModel* journeyLabCard() const { return &m_cards.journeyLab; }

private:
    Cards m_cards;
};

} // namespace plumora
