// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qtdesktop.h"

#include "desktop/localpath.h"
#include "desktop/pathprobe.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

QtDesktop::QtDesktop(UrlOpener opener)
    : m_opener(opener ? std::move(opener) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
}

int QtDesktop::shellOpen(QWidget* owner, const QString& /*verb*/, const QString& target)
{
    // Only "open" is ever asked for; the desktop's opener decides what that means.
    static const QRegularExpression address(QStringLiteral("^(https?|mailto):"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (!address.match(target).hasMatch())
        return shellOpenFolder(owner, target);
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return ShellResult::FileNotFound;
    return m_opener(url) ? ShellResult::Started : ShellResult::NoAssociation;
}

int QtDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& path)
{
    if (path.isEmpty() || path.contains(QChar(u'\0')))
        return ShellResult::FileNotFound;
    const QString absolute = QDir::current().absoluteFilePath(path);
    // A file would be handed to whatever the desktop runs for its type, and a
    // launcher entry would run its command: a folder preset opens folders.
    if (PathProbe::kindOf(absolute) != PathProbe::Kind::Folder)
        return ShellResult::FileNotFound;
    return m_opener(LocalPath::toUrl(absolute)) ? ShellResult::Started : ShellResult::NoAssociation;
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
