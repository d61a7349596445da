// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qtdesktop.h"

#include "filesystem/localpath.h"
#include "filesystem/pathprobe.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace
{
bool isAddress(const QString& target)
{
    static const QRegularExpression address(QStringLiteral("^(https?|mailto):"),
                                            QRegularExpression::CaseInsensitiveOption);
    return address.match(target).hasMatch();
}
} // namespace

QtDesktop::QtDesktop(UrlOpener opener)
    : m_opener(opener ? std::move(opener) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
}

int QtDesktop::shellOpen(QWidget* /*owner*/, const QString& /*verb*/, const QString& target)
{
    // Only "open" is ever asked for; the desktop's opener decides what that means.
    if (!isAddress(target))
        return ShellResult::FileNotFound;
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return ShellResult::FileNotFound;
    return m_opener(url) ? ShellResult::Started : ShellResult::NoAssociation;
}

DiskLook::Ticket QtDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& path,
                                            std::function<void(int result)> done)
{
    // A web or mail address is no folder, whatever its disk would say.
    if (path.isEmpty() || path.contains(QChar(u'\0')) || isAddress(path))
        return DiskLook::answerLater<int>(ShellResult::FileNotFound, std::move(done));
    const QString absolute = QDir::current().absoluteFilePath(path);
    // A file would be handed to whatever the desktop runs for its type, and a
    // launcher entry would run its command: a folder preset opens folders.
    return PathProbe::kindOf(disk(), absolute, [this, absolute, done = std::move(done)](PathProbe::Kind kind) {
        if (kind != PathProbe::Kind::Folder)
            done(ShellResult::FileNotFound);
        else
            done(m_opener(LocalPath::toUrl(absolute)) ? ShellResult::Started : ShellResult::NoAssociation);
    });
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
