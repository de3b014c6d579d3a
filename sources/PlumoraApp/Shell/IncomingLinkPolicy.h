#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace plumora {

// Which links from outside the program takes: its own scheme, one of the callback hosts the
// account and shop parts handle, bounded in length. Everything else is refused with a reason
// fit for the log (the reason never repeats the link, which may carry a sign-in code).
namespace IncomingLinkPolicy {

inline constexpr qsizetype maximumLinkBytes = 2048;

struct Verdict
{
    std::optional<QUrl> url;
    QString refusal;
};

Verdict evaluate(const QString& text);

} // namespace IncomingLinkPolicy

} // namespace plumora
