// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// On Wayland only a token from the tray host, the launcher or the focused program
// lets a window take the focus; Qt's Wayland plugin reads it from the environment
// when a window is shown or activated. While one of these lives, the environment
// holds the token (none: nothing changes); afterwards it is gone again, so that
// the programs started from here do not get it.
class ScopedActivationToken
{
public:
    explicit ScopedActivationToken(const QByteArray& token)
        : m_set(!token.isEmpty())
    {
        if (m_set)
            qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    ~ScopedActivationToken()
    {
        if (m_set)
            qunsetenv("XDG_ACTIVATION_TOKEN");
    }
    ScopedActivationToken(const ScopedActivationToken&) = delete;
    ScopedActivationToken& operator=(const ScopedActivationToken&) = delete;

private:
    bool m_set;
};
