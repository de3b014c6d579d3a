#include "PlumoraPlatformKit/Speech/KeywordSpotterModule.h"

#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrary.h"

namespace plumora {

KeywordSpotterModule::KeywordSpotterModule(QString path)
    : m_module(std::move(path), QStringLiteral("The wake word module"))
{
}

KeywordSpotterLibrary* KeywordSpotterModule::library()
{
    return m_module.load<KeywordSpotterLibrary>();
}

} // namespace plumora
