// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/qtdesktop.h"

#include "filesystem/localpath.h"
#include "filesystem/pathprobe.h"
#include "look/screencentre.h"

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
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

// Owned by the owner's window, so that the desktop knows it as one of the
// program's own boxes (a box with no owner is taken for a window of its own,
// and a second one is titled "Vantrel <2>"). A window that is not on the screen
// (hidden in the tray) would have it placed over its invisible frame: the box
// goes to the middle of the screen then, once it has taken its size.
class ProgramBox final : public QMessageBox
{
public:
    ProgramBox(QWidget* owner, const QString& text)
        : QMessageBox(QMessageBox::NoIcon, QStringLiteral("Vantrel"), text, QMessageBox::Ok,
                      owner ? owner->window() : nullptr)
    {
        setWindowModality(Qt::ApplicationModal);
        button(QMessageBox::Ok)->setIcon(QIcon()); // OK alone, as plain as the message
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!parentWidget() || !parentWidget()->isVisible())
            centreOnScreen(*this, parentWidget());
    }
};
} // namespace

QtDesktop::QtDesktop(UrlOpener opener)
    : m_opener(opener ? std::move(opener) : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }))
{
}

OpenResult QtDesktop::shellOpen(const QString& target)
{
    if (!isAddress(target))
        return OpenResult::NotFound;
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return OpenResult::NotFound;
    return m_opener(url) ? OpenResult::Opened : OpenResult::OpenerFailed;
}

Background::Ticket QtDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& path,
                                              std::function<void(OpenResult result)> done)
{
    // A web or mail address is no folder, whatever its disk would say.
    if (path.isEmpty() || path.contains(QChar(u'\0')) || isAddress(path))
        return Background::answerLater<OpenResult>(OpenResult::NotFound, std::move(done));
    const QString absolute = QDir::current().absoluteFilePath(path);
    // A file would be handed to whatever the desktop runs for its type, and a
    // launcher entry would run its command: a folder preset opens folders.
    return PathProbe::kindOf(disk(), absolute, [this, absolute, done = std::move(done)](PathProbe::Kind kind) {
        if (kind != PathProbe::Kind::Folder)
            done(OpenResult::NotFound);
        else
            done(m_opener(LocalPath::toUrl(absolute)) ? OpenResult::Opened : OpenResult::OpenerFailed);
    });
}

void QtDesktop::messageBox(QWidget* owner, const QString& text)
{
    ProgramBox box(owner, text);
    box.exec();
}

Desktop::Retext QtDesktop::showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed)
{
    auto* box = new ProgramBox(owner, text);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QDialog::finished, box, [dismissed = std::move(dismissed)] {
        if (dismissed)
            dismissed();
    });
    box->show();
    return [box = QPointer(box)](const QString& text) {
        if (box)
            box->setText(text);
    };
}
