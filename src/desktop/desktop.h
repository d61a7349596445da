// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The services at the edge of the desktop that the windows use: the shell's open
// request and the message box. Windows take it by reference; tests pass a fake.
class Desktop
{
public:
    virtual ~Desktop() = default;

    // Asks the desktop to open target (a folder path or a web address) with the
    // verb, for the owner window. The result keeps the shell's contract: 0..32 is
    // a failure, anything else (negative values included) a success.
    virtual int shellOpen(QWidget* owner, const QString& verb, const QString& target) = 0;

    // The shell's open request for a folder and nothing else: a path that names
    // anything but an existing folder (a file, a device, a launcher, a web or mail
    // address) fails, and nothing is started. The result is read like shellOpen's.
    // A desktop that checks nothing itself (a test's recorder) takes it as an
    // ordinary open request.
    virtual int shellOpenFolder(QWidget* owner, const QString& path)
    {
        return shellOpen(owner, QStringLiteral("open"), path);
    }

    // A message box titled "Vantrel" with an OK button alone and no icon, modal
    // to the whole application. Returns once the user has dismissed it.
    virtual void messageBox(QWidget* owner, const QString& text) = 0;

    static bool failed(int shellResult) { return shellResult >= 0 && shellResult <= 32; }
};

namespace ShellResult
{
inline constexpr int FileNotFound = 2;
inline constexpr int NoAssociation = 31;
inline constexpr int Started = 42;
} // namespace ShellResult
