#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

#include <QString>

class QNetworkAccessManager;

namespace plumora {

class Clock;
class LocalChatModel;

// "ai-summarize": {"messages_text": "User: ...\nAssistant: ..."} from a signed-in caller,
// answered {"summary": text}: the chat model's summary (LocalChatSummary) when it gives one.
// A local install may have no chat model, or one that fails; the summary is then built here
// (localConversationSummary), so the short-term memory works either way. `model` outlives the
// handler.
LocalFunctions::Handler localSummarizeFunction(LocalChatModel& model, QNetworkAccessManager& network,
                                               Clock& clock);

// The summary of `messagesText` built without a model: the first sentence of each of the user's
// recent lines and of the companion's last one (speaker lines as the chat writes them; a line
// without a speaker continues the one before); empty when it holds no words.
QString localConversationSummary(const QString& messagesText);

} // namespace plumora
