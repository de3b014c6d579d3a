#pragma once

#include <QString>

#include <optional>

namespace plumora {

// The program every page action of the browser agent runs in the active page: three constants
// carrying the request, then the fixed body (BrowserAgentActions.js), one expression whose value
// is the action's result object. `actionKind` is one of the executors' own words, never text
// from the model or a page; the selector and value go in as JSON string literals.
QString browserAgentScript(const QString& actionKind, const std::optional<QString>& selector,
                           const std::optional<QString>& value);

// A text as a JavaScript string literal (JSON's quoting).
QString javaScriptStringLiteral(const QString& text);

} // namespace plumora
