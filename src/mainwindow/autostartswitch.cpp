// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/autostartswitch.h"

#include "settings/logging.h"

#include <QAction>
#include <QFile>

#include <utility>

// Keeps a checkable action in step with a file on disk. Reads and changes both go through DiskJob,
// share the one ticket m_pending, and end in show(), which alone sets the check mark from the
// file's state. The wiring uses triggered, which setChecked() does not emit, so showing a state
// never starts a write.
AutostartSwitch::AutostartSwitch(QAction* action, QString file, QObject* parent)
    : QObject(parent)
    , m_action(action)
    , m_file(std::move(file))
{
    m_action->setCheckable(true);
    connect(m_action, &QAction::triggered, this, &AutostartSwitch::switchTo);
    refresh();
}

void AutostartSwitch::refresh()
{
    if (m_pending.isPending()) // the change under way shows the file when it is done
        return;
    m_pending = DiskJob::ask<AutostartEntry::State>(
        "autostart " + QFile::encodeName(m_file), [file = m_file] { return AutostartEntry::read(file); },
        [this](const AutostartEntry::State& state) {
            if (!state.error.isEmpty())
                qCDebug(lcSettings, "the autostart entry %s cannot be read: %s", qUtf8Printable(m_file),
                        qUtf8Printable(state.error));
            show(state);
        },
        AutostartEntry::State{false, false, QStringLiteral("no thread could be started to read it")});
}

// Qt has already flipped the check mark when this runs, so on is the state the user wants, not the
// one on disk.
void AutostartSwitch::switchTo(bool on)
{
    m_action->setEnabled(false);
    // The job captures its own copy of the path. If no thread starts, the fallback state holds
    // !on, so a failed switch to on shows unchecked again.
    m_pending = DiskJob::ask<AutostartEntry::State>(
        (on ? "autostart on " : "autostart off ") + QFile::encodeName(m_file),
        [file = m_file, on] { return on ? AutostartEntry::switchOn(file) : AutostartEntry::switchOff(file); },
        [this, on](const AutostartEntry::State& state) {
            if (!state.error.isEmpty())
                qCWarning(lcSettings, "could not %s the autostart entry %s: %s", on ? "write" : "remove",
                          qUtf8Printable(m_file), qUtf8Printable(state.error));
            else if (!state.ours)
                qCWarning(lcSettings, "the autostart entry %s was not made by Vantrel; it is left as it is",
                          qUtf8Printable(m_file));
            show(state);
        },
        AutostartEntry::State{!on, false, QStringLiteral("no thread could be started to change it")});
}

void AutostartSwitch::show(const AutostartEntry::State& state)
{
    m_action->setChecked(state.startsAtLogin);
    // After an error the action stays disabled until a later refresh() reads the file without one.
    m_action->setEnabled(state.ours && state.error.isEmpty());
    Q_EMIT shown();
}
