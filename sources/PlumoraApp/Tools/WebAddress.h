#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// The web address a person or the model typed: "https://" is put before text without an http or
// https scheme; the result must parse, be http or https and have a host with a dot in it
// ("localhost" and bare words are not sites).
std::optional<QUrl> normalizedWebAddress(const QString& text);

// A search page on `host`: https://<host><path>?<item>=<words>, every byte of the words but the
// unreserved ones percent-encoded, so "&", "+" and "=" stay part of the one value.
QUrl webSearchAddress(const QString& host, const QString& path, const QString& item, const QString& words);

} // namespace plumora
