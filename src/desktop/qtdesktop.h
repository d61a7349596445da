// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop.h"

#include <QUrl>
#include <functional>

// The desktop services through Qt: folders and web addresses go to the desktop's
// opener (xdg-open and friends) as URLs, never through a shell and never as a
// command-line option; messages are QMessageBox.
class QtDesktop : public Desktop
{
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // opener defaults to QDesktopServices::openUrl.
    explicit QtDesktop(UrlOpener opener = {});

    int shellOpen(QWidget* owner, const QString& verb, const QString& target) override;
    void messageBox(QWidget* owner, const QString& text) override;

    // What a target means: a web or mail address, an existing local path (made
    // absolute against the current folder), or nothing that can be opened.
    static QUrl resolveTarget(const QString& target);

private:
    UrlOpener m_opener;
};
