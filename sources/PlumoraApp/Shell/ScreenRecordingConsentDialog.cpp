#include "PlumoraApp/Shell/ScreenRecordingConsentDialog.h"

#include <QMessageBox>
#include <QPushButton>

#include <qcoro/qcorosignal.h>

namespace plumora {

QCoro::Task<bool> ScreenRecordingConsentDialog::askScreenRecordingConsent()
{
    // Not modal to a window of ours: the overlay and the panel go on while the question shows.
    // Deleted only once answered: a box that deletes itself on closing is gone before it says so.
    auto* box = new QMessageBox(QMessageBox::Question, QString::fromLatin1(title), QString::fromLatin1(text));
    QPushButton* allow = box->addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Don't Allow"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    box->setObjectName(QStringLiteral("screenRecordingConsentDialog"));
    box->setWindowModality(Qt::NonModal);
    // Above the panel and the overlay, which stay on top themselves.
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->show();
    box->raise();
    box->activateWindow();
    // Every way the box closes (a button, Escape, the window's close) finishes it.
    co_await qCoro(box, &QDialog::finished);
    const bool allowed = box->clickedButton() == allow;
    box->deleteLater();
    co_return allowed;
}

} // namespace plumora
