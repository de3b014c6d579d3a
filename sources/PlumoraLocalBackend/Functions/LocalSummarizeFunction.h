#pragma once

#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

#include <QString>

namespace plumora {

// "ai-summarize": {"messages_text": "User: ...\nAssistant: ..."} from a signed-in caller,
// answered {"summary": text}. The summary is built here without a model: the first sentence of
// each of the user's recent lines and of the companion's last one. A local install may have no
// chat model, and an extractive summary keeps the short-term memory working either way.
LocalFunctions::Handler localSummarizeFunction();

// The summary of `messagesText` (speaker lines as the chat writes them; a line without a speaker
// continues the one before); empty when it holds no words.
QString localConversationSummary(const QString& messagesText);

} // namespace plumora
