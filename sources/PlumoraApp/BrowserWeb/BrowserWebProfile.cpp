#include "PlumoraApp/BrowserWeb/BrowserWebProfile.h"

#include <QDir>
#include <QFile>
#include <QQuickWebEngineProfile>
#include <QWebEngineScript>

namespace plumora::BrowserWebProfile {

namespace {
void makePrivateFolder(const QString& path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
} // namespace

const QString& mediaMutingScript()
{
    static const QString script = QStringLiteral(
        "(function(){"
        "const mute=function(element){if(element&&typeof element.muted==='boolean'&&!element.muted)"
        "element.muted=true;};"
        "document.addEventListener('play',function(event){mute(event.target);},true);"
        "document.addEventListener('volumechange',function(event){mute(event.target);},true);"
        "const play=HTMLMediaElement.prototype.play;"
        "HTMLMediaElement.prototype.play=function(){mute(this);return play.apply(this,arguments);};"
        "})();");
    return script;
}

std::unique_ptr<QQuickWebEngineProfile> make(const QString& storageFolder, const QString& cacheFolder)
{
    makePrivateFolder(storageFolder);
    makePrivateFolder(cacheFolder);
    auto profile = std::make_unique<QQuickWebEngineProfile>();
    profile->setStorageName(QStringLiteral("BrowserWorkspace"));
    profile->setOffTheRecord(false);
    profile->setPersistentStoragePath(storageFolder);
    profile->setCachePath(cacheFolder);

    QWebEngineScript muting;
    muting.setName(QStringLiteral("fablewisp-mute-media"));
    muting.setSourceCode(mediaMutingScript());
    muting.setInjectionPoint(QWebEngineScript::DocumentCreation);
    muting.setWorldId(QWebEngineScript::MainWorld);
    muting.setRunsOnSubFrames(true);
    // The profile's script collection is only typed for QML; its insert is a meta-method.
    QMetaObject::invokeMethod(profile->property("userScripts").value<QObject*>(), "insert",
                              Q_ARG(QWebEngineScript, muting));
    return profile;
}

} // namespace plumora::BrowserWebProfile
