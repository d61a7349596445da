// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/diskaccess.h"
#include "system/background.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What came of an open request. The desktop's opener says only whether it
// took the request (Opened or OpenerFailed); NotFound is said before it is
// asked, when there is nothing there that the request may open.
enum class OpenResult
{
    Opened,       // the desktop's opener took it
    NotFound,     // no folder or address to open: the opener was not asked
    OpenerFailed, // the desktop's opener would not take it
};

// The services at the edge of the desktop that the windows use: the shell's open
// request, the message box and the disk the windows look at. Windows take it by
// reference; tests pass a fake.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Asks the desktop to open a web or mail address; anything else is
    // NotFound. A local path is no address: it goes to shellOpenFolder, which
    // looks at its disk first.
    virtual OpenResult shellOpen(const QString& target) = 0;

    // The shell's open request for a folder and nothing else: a path that names
    // anything but an existing folder (a file, a device, a launcher, a web or mail
    // address) fails, and nothing is started. Whether it is a folder is asked of
    // its disk, so the result reaches done later, never within this call, and
    // only while the ticket is held.
    [[nodiscard]] virtual Background::Ticket shellOpenFolder(QWidget* owner, const QString& path,
                                                             std::function<void(OpenResult result)> done) = 0;

    // A message box titled "Vantrel" with an OK button alone and no icon, modal
    // to the whole application and owned by the owner's window, on the screen's
    // middle while that window is hidden. Returns once the user has dismissed it.
    virtual void messageBox(QWidget* owner, const QString& text) = 0;

    // Changes the text of a box that showMessage put up; nothing once it is gone.
    using Retext = std::function<void(const QString& text)>;
    // The same box, shown without waiting for it: returns at once, and dismissed
    // runs once the user has closed the box. No loop of its own runs meanwhile.
    virtual Retext showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed) = 0;

    // The disk that the windows' jobs run on (folder lists, drives, a
    // dropped path, bookmarks, shellOpenFolder's job). Asked for as each job or
    // window is made; a job keeps the disk it was given until it has ended.
    virtual std::shared_ptr<const DiskAccess> disk() const = 0;
};
