#pragma once

#include <QString>

#include <memory>

class QQuickWebEngineProfile;

namespace plumora::BrowserWebProfile {

// The script every workspace page runs first, in every frame: media elements always play muted.
const QString& mediaMutingScript();

// The workspace's one persistent profile: its cookies and storage under `storageFolder`, its
// cache under `cacheFolder` (both made owner-only), with the media-muting script.
std::unique_ptr<QQuickWebEngineProfile> make(const QString& storageFolder, const QString& cacheFolder);

} // namespace plumora::BrowserWebProfile
