#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace plumora {

class IntegrationsSession;

// What the offer bubble beside the companion shows, from the integrations session: the question
// with its three answers while an app is offered, "Finishing connection…" with a spinner while
// its authorisation runs, and "<App> connected!" for the confirmation. The logo is the app's
// remote logo when it is served over https, else the "link" symbol. Main thread.
class IntegrationOfferBubbleModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the tools composition")
    // "offering", "awaitingOAuth", "connected", or empty when there is nothing to show.
    Q_PROPERTY(QString content READ content NOTIFY changed)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool showsProgress READ showsProgress NOTIFY changed)
    Q_PROPERTY(bool showsButtons READ showsButtons NOTIFY changed)
    // Empty for the "link" symbol.
    Q_PROPERTY(QUrl remoteLogo READ remoteLogo NOTIFY changed)

public:
    explicit IntegrationOfferBubbleModel(IntegrationsSession& session, QObject* parent = nullptr);

    QString content() const;
    bool hasContent() const { return !content().isEmpty(); }
    QString title() const;
    bool showsProgress() const { return content() == QLatin1String("awaitingOAuth"); }
    bool showsButtons() const { return content() == QLatin1String("offering"); }
    QUrl remoteLogo() const;

    // The three answers, read against the session's phase at the click.
    Q_INVOKABLE void answerNo();
    Q_INVOKABLE void answerNotNow();
    Q_INVOKABLE void answerYes();

Q_SIGNALS:
    void changed();

private:
    // The slug of what shows; empty when nothing does.
    QString slug() const;

    IntegrationsSession& m_session;
};

} // namespace plumora
