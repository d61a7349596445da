// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/qtdesktop.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

// The real desktop, which looks at the disk before it opens a folder, with an
// opener and a message box that only record what they were asked, on this
// machine's disks unless a test stalls one.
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
    std::shared_ptr<const DiskAccess> disk() const override { return diskInUse; }

    QList<QUrl> urls;
    QStringList messages;
    std::shared_ptr<const DiskAccess> diskInUse = QtDesktop::disk();
};
