#include "PlumoraLocalBackend/Server/LocalBackendServer.h"

namespace plumora {

LocalBackendServer::LocalBackendServer(LocalBackend& backend, QObject* parent)
    : QAbstractHttpServer(parent), m_backend(backend)
{
}

LocalBackendServer::~LocalBackendServer() = default;

bool LocalBackendServer::start(quint16)
{
    return false;
}

QUrl LocalBackendServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

bool LocalBackendServer::handleRequest(const QHttpServerRequest&, QTcpSocket*)
{
    return false;
}

void LocalBackendServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

} // namespace plumora
