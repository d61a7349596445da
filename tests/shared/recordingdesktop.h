// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/qtdesktop.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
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
    // Recorded like messageBox; the box stays up until the test calls dismissed.
    Retext showMessage(QWidget*, const QString& text, std::function<void()> dismissed) override
    {
        const qsizetype index = messages.size();
        messages.append(text);
        shown.append(std::move(dismissed));
        return [this, index](const QString& changed) { messages[index] = changed; };
    }
    std::shared_ptr<const DiskAccess> disk() const override { return diskInUse; }

    QList<QUrl> urls;
    QStringList messages;
    QList<std::function<void()>> shown;
    std::shared_ptr<const DiskAccess> diskInUse = QtDesktop::disk();
};
