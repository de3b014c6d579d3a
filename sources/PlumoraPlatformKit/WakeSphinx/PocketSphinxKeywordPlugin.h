#pragma once

#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrary.h"

#include <QObject>

namespace plumora {

// The wake word module's entry point, which KeywordSpotterModule loads: PocketSphinx decoders in
// keyword-spotting mode.
class PocketSphinxKeywordPlugin final : public QObject, public KeywordSpotterLibrary
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PlumoraKeywordSpotterLibrary_iid)
    Q_INTERFACES(plumora::KeywordSpotterLibrary)

public:
    std::unique_ptr<KeywordSpotter> load(const QString& acousticModel, const QString& dictionary) override;
};

} // namespace plumora
