// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfailures.h"

#include "desktop/desktop.h"
#include "desktop/openfolder.h"

#include <QWidget>

OpenFailures::OpenFailures(Desktop& desktop, QWidget* window, QObject* parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_window(window)
{
}

void OpenFailures::add(const QString& path)
{
    // A set: the same path failing twice under one box counts once, so the number appears only
    // with a second, different folder.
    m_failed.insert(path);
    if (m_retext) {
        m_retext(text());
        return;
    }
    // A non-null m_retext marks a box as up. The box may outlive this object, so its callback
    // checks a QPointer first.
    m_retext = m_desktop.showMessage(m_window, text(), [self = QPointer(this)] {
        if (!self)
            return;
        self->m_retext = nullptr;
        self->m_failed.clear();
    });
}

QString OpenFailures::text() const
{
    const auto folders = int(m_failed.size());
    if (folders <= 1)
        return FolderOpen::errorText();
    return FolderOpen::errorText() + QLatin1Char(' ') + tr("(%n folders could not be opened)", nullptr, folders);
}
