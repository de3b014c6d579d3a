#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora::BrowserAddress {

// Typed text (already trimmed) as an address: "~/" paths in `homeFolder`, absolute paths as
// files, "localhost:" with a port over http, any text with a scheme unchanged, and other text
// with a full stop over https. Anything else is no address: there is no search fallback.
std::optional<QUrl> urlFromTypedText(const QString& text, const QString& homeFolder);

// Whether a page may navigate to `url`. Other schemes (mailto:, custom ones) would be handed to
// the desktop and start other programs, so the workspace refuses them.
bool navigationAllowed(const QUrl& url);

} // namespace plumora::BrowserAddress
