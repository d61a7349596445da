// SPDX-License-Identifier: GPL-3.0-or-later
#include "qtdesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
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
    // A box owned by a window that is not on the screen (the tray menu's holder)
    // would be placed over that window's invisible frame: centre it on the screen.
    QWidget* parent = owner && owner->isVisible() ? owner : nullptr;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel"), text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // OK alone, as plain as the message

    box.exec();
}
