#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Companion/CompanionChatReactionChoice.h"
#include "PlumoraCompanionKit/Semantics/CompanionReactionCatalog.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace plumora {

// Turns a reaction intent into something the figure can play with the active pack: a layered
// response or a single clip, a whole-figure clip, or a generic reaction when the pack has
// nothing specific; and picks the intent a pack can show, a petting reaction uses or a chat
// exchange calls for. Only computes; the caller plays the result. Main thread.
class CompanionReactionPlaybacks : public QObject, public CompanionChatReactionChoice
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    explicit CompanionReactionPlaybacks(CompanionAnimationServices services, QObject* parent = nullptr);

    // An effect clip, the pack's expression, a layered response or a direct clip, in that order
    // (the expression last for frustration and disgust).
    std::optional<CompanionAnimationPlayback> preferredReactionPlayback(CompanionReactionIntent intent) const;
    // The same without layering, among clips that move the whole figure.
    std::optional<CompanionAnimationPlayback> fullBodyReactionPlayback(CompanionReactionIntent intent) const;
    // A friendly look, smile or wave of the pack, else an ordinary idle; the clip may be absent.
    CompanionAnimationPlayback genericReactPlayback(const QString& emote) const;
    CompanionAnimationPlayback genericFullBodyReactPlayback(const QString& emote) const;

    // A random one of the intents the pack can show, else of all of them.
    std::optional<CompanionReactionIntent>
    supportedReactionIntent(const std::vector<CompanionReactionIntent>& intents) const;
    // The first intent the pack can show, else the first one.
    std::optional<CompanionReactionIntent>
    firstSupportedReactionIntent(const std::vector<CompanionReactionIntent>& intents) const;
    // Among the intents of the pack's petting hints and the fixed react intents.
    CompanionReactionIntent preferredReactIntent() const;
    CompanionAnimationPlayback chatReactionPlayback(const QString& userMessage,
                                                    const QString& companionResponse) const override;

private:
    std::optional<CompanionAnimationPlayback> oneShot(const std::optional<QString>& name,
                                                      const QString& emote) const;

    CompanionAnimationServices m_services;
};

} // namespace plumora
