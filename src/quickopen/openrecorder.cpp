// SPDX-License-Identifier: GPL-3.0-or-later
#include "quickopen/openrecorder.h"

#include "quickopen/usagekeeper.h"

OpenRecorder::OpenRecorder(Desktop& desktop, UsageKeeper& usage)
    : m_desktop(desktop)
    , m_usage(&usage)
{
}

int OpenRecorder::shellOpen(QWidget* owner, const QString& verb, const QString& target)
{
    return m_desktop.shellOpen(owner, verb, target);
}

Background::Ticket OpenRecorder::shellOpenFolder(QWidget* owner, const QString& path, std::function<void(int)> done)
{
    return m_desktop.shellOpenFolder(owner, path, [usage = m_usage, path, done = std::move(done)](int result) {
        if (usage && !Desktop::failed(result))
            usage->recordOpen(path);
        done(result);
    });
}

void OpenRecorder::messageBox(QWidget* owner, const QString& text) { m_desktop.messageBox(owner, text); }

Desktop::Retext OpenRecorder::showMessage(QWidget* owner, const QString& text, std::function<void()> dismissed)
{
    return m_desktop.showMessage(owner, text, std::move(dismissed));
}
