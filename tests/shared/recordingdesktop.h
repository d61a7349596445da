// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/qtdesktop.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// The real desktop, which looks at the disk before it opens a folder, with an
// opener and a message box that only record what they were asked.
class RecordingDesktop : public QtDesktop
{
public:
    RecordingDesktop()
        : QtDesktop([this](const QUrl& url) {
            urls.append(url);
            return true;
        })
    {
    }
    void messageBox(QWidget*, const QString& text) override { messages.append(text); }

    QList<QUrl> urls;
    QStringList messages;
};
