#include "ChatStreamRoutes.h"

#include "TestSupport/BackendServiceDouble.h"

using plumora::Json;
using plumora::testing::BackendServiceDouble;
using plumora::testing::ChatStreamScript;
namespace ChatFrames = plumora::testing::ChatFrames;

void addChatStreamRoutes(BackendServiceDouble& backend)
{
    backend.queueChatStream(
        ChatStreamScript::frames({ChatFrames::delta(QStringLiteral("Hi! ")),
                                  ChatFrames::delta(QStringLiteral("I'm answering from the backend double.")),
                                  ChatFrames::done()})
            .splitEvery(7, std::chrono::milliseconds(40)));
    backend.addEdgeFunction(QStringLiteral("memory/store"),
                            [](const QString&, const Json&) { return Json::object(); });
    backend.addEdgeFunction(QStringLiteral("ai-summarize"), [](const QString&, const Json&) {
        Json answer = Json::object();
        answer["summary"] = "You chatted with the backend double.";
        return answer;
    });
}
