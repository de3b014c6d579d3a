#pragma once

#include <QString>
#include <QStringView>

namespace plumora {

// Text another person wrote (a name, a message), in the form every view shows it. Their explicit
// direction controls (embeddings, overrides, isolates and their ends) are taken out, so nothing
// they typed turns their words around, and what is left is isolated (U+2068 … U+2069): it takes
// its direction from its own first strong letter and leaves the direction of the words around
// it alone. What is stored and sent stays as it came.
namespace PlumoraPeerText {

QString shown(QStringView text);
// The same, cut first to `maximumLength` characters (a pair of surrogates is one), with "…"
// after a cut, so a text longer than anyone may send costs no more to lay out than the longest
// allowed.
QString shown(QStringView text, qsizetype maximumLength);

} // namespace PlumoraPeerText

} // namespace plumora
