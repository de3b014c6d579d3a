#include "PlumoraApp/Shell/ScreenRecordingConsentDialog.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <qcoro/qcorosignal.h>

namespace plumora {

QCoro::Task<bool> ScreenRecordingConsentDialog::askScreenRecordingConsent()
{
    // Not modal to a window of ours: the overlay and the panel go on while the question shows.
    QPointer box =
        new QMessageBox(QMessageBox::Question, QString::fromLatin1(title), QString::fromLatin1(text));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton* allow = box->addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Don't Allow"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    box->setObjectName(QStringLiteral("screenRecordingConsentDialog"));
    box->setWindowModality(Qt::NonModal);
    box->show();
    box->raise();
    box->activateWindow();
    // Every way the box closes (a button, Escape, the window's close) finishes it.
    co_await qCoro(box.data(), &QDialog::finished);
    co_return box && box->clickedButton() == allow;
}

} // namespace plumora
