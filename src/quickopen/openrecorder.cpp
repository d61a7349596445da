// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/openrecorder.h"

#include "quickopen/usagekeeper.h"

// Hands each call to the wrapped desktop; for a folder it puts its own callback in between, which
// records the path if it opened and then passes the result to the caller.
OpenRecorder::OpenRecorder(Desktop& desktop, UsageKeeper& usage)
    : m_desktop(desktop)
    , m_usage(&usage)
{
}

OpenResult OpenRecorder::shellOpen(const QString& target) { return m_desktop.shellOpen(target); }

Background::Ticket OpenRecorder::shellOpenFolder(QWidget* owner, const QString& path,
                                                 std::function<void(OpenResult)> done)
{
    // The lambda holds a copy of the QPointer, not this, so a late answer needs no recorder and
    // skips the count once the keeper is destroyed.
    return m_desktop.shellOpenFolder(owner, path, [usage = m_usage, path, done = std::move(done)](OpenResult result) {
        if (usage && result == OpenResult::Opened)
            usage->recordOpen(path);
        done(result);
    });
}

void OpenRecorder::messageBox(QWidget* owner, const QString& text) { m_desktop.messageBox(owner, text); }

Desktop::Retext OpenRecorder::showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed)
{
    return m_desktop.showMessage(owner, text, std::move(dismissed));
}
