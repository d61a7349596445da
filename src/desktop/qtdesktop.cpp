#include "qtdesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

QtDesktop::QtDesktop(UrlOpener opener)
    : m_opener(opener ? std::move(opener) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
}

QUrl QtDesktop::resolveTarget(const QString& target)
{
    static const QRegularExpression address(QStringLiteral("^(https?|mailto):"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (address.match(target).hasMatch()) {
        const QUrl url(target, QUrl::StrictMode);
        return url.isValid() ? url : QUrl();
    }
    if (target.isEmpty() || target.contains(QChar(u'\0')))
        return {};
    const QFileInfo info(QDir::current(), target);
    if (!info.exists())
        return {};
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

int QtDesktop::shellOpen(QWidget* /*owner*/, const QString& /*verb*/, const QString& target)
{
    // Only "open" is ever asked for; the desktop's opener decides what that means.
    const QUrl url = resolveTarget(target);
    if (url.isEmpty())
        return ShellResult::FileNotFound;
    return m_opener(url) ? ShellResult::Started : ShellResult::NoAssociation;
}

void QtDesktop::messageBox(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel"), text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
