// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displaycheck.h"

#include "system/uniquefd.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace DisplayCheck
{
namespace
{
bool connects(const QByteArray& address, bool abstract)
{
    sockaddr_un where = {};
    where.sun_family = AF_UNIX;
    const int offset = abstract ? 1 : 0; // an abstract name starts with a NUL byte
    if (address.size() + offset >= int(sizeof(where.sun_path)))
        return false;
    std::memcpy(where.sun_path + offset, address.constData(), size_t(address.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + address.size());
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return true; // cannot tell: leave it to Qt
    return ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&where), length) == 0;
}

// Why the X server takes no more programs: it may be at its limit of clients, or
// refuse this user, which its socket does not show; empty when it takes one. The
// library Qt's own connection will use is asked, so that the server's answer,
// authorisation and all, is the one Qt would get; it is loaded only here, by
// the launch that becomes the program. It writes the server's reason on
// standard error, which is caught for the message. Without the library Qt
// cannot start on X11 either: that is left to Qt's own message.
struct Probe
{
    void* library = nullptr;
    void* connection = nullptr;
    void (*disconnect)(void*) = nullptr;
};
Probe& probe()
{
    static Probe held;
    return held;
}

QString refusal(const QString& display)
{
    void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return {};
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(::dlsym(library, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(library, "xcb_disconnect"));
    QString why;
    int caught[2];
    if (connect && hasError && disconnect && ::pipe2(caught, O_CLOEXEC | O_NONBLOCK) == 0) {
        std::fflush(stderr);
        const UniqueFd saved(::dup(STDERR_FILENO));
        ::dup2(caught[1], STDERR_FILENO);
        void* connection = connect(display.toLocal8Bit().constData(), nullptr);
        const bool refused = !connection || hasError(connection) != 0;
        if (saved.isValid())
            ::dup2(saved.get(), STDERR_FILENO);
        ::close(caught[1]);
        char reason[256];
        const ssize_t got = ::read(caught[0], reason, sizeof reason);
        ::close(caught[0]);
        if (refused) {
            disconnect(connection); // takes the error object xcb_connect gives when it fails too
            why = QString::fromLocal8Bit(reason, got > 0 ? got : 0).simplified();
            if (why.isEmpty())
                why = QStringLiteral("?");
        } else {
            // Held until Qt's own connection is made: a server whose last client
            // goes resets itself, and a connection made meanwhile may fail.
            if (Probe& earlier = probe(); earlier.connection) {
                earlier.disconnect(earlier.connection);
                ::dlclose(earlier.library);
            }
            probe() = {library, connection, disconnect};
            return {};
        }
    }
    ::dlclose(library);
    return why;
}

// The same, asked of the server once: the check runs again for the message in
// the user's language.
QString cachedRefusal(const QString& display)
{
    static QString asked, answer;
    static bool done = false;
    if (!done || asked != display) {
        answer = refusal(display);
        asked = display;
        done = true;
    }
    return answer;
}

// The digits 0-9 from at on, at least one; at is left after them.
QStringView digitsAt(QStringView text, qsizetype& at)
{
    const qsizetype begin = at;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    return text.sliced(begin, at - begin);
}

// Whether QT_QPA_PLATFORM's list ("xcb", "wayland;xcb") names X11 alone.
bool onlyX11(const QString& platforms)
{
    // Qt tries each platform of the list in turn, and aborts only when none
    // starts; a platform may carry options after a colon ("xcb:name=value").
    const QStringList names = platforms.split(u';', Qt::SkipEmptyParts);
    return !names.isEmpty() && std::all_of(names.cbegin(), names.cend(), [](const QString& platform) {
        return platform.section(u':', 0, 0).trimmed() == QLatin1String("xcb");
    });
}
} // namespace

void releaseProbe()
{
    Probe& held = probe();
    if (!held.connection)
        return;
    held.disconnect(held.connection);
    ::dlclose(held.library);
    held = {};
}

QString localDisplayNumber(const QString& display)
{
    // Parsed by hand: a regular expression here would load and compile the
    // expression engine on every start, for one short string.
    QStringView text(display);
    if (text.startsWith(u"unix"))
        text = text.sliced(4);
    if (!text.startsWith(u':'))
        return {};
    qsizetype at = 1;
    const QStringView number = digitsAt(text, at);
    if (number.isEmpty())
        return {};
    if (at < text.size()) {
        if (text[at] != u'.')
            return {};
        ++at;
        if (digitsAt(text, at).isEmpty() || at != text.size())
            return {};
    }
    return number.toString();
}

bool localDisplayAnswers(const QString& display)
{
    const QString number = localDisplayNumber(display);
    if (number.isEmpty())
        return true; // another host, or a form Qt knows better: Qt tries it
    const QByteArray socket = QByteArrayLiteral("/tmp/.X11-unix/X") + number.toLatin1();
    return connects(socket, true) || connects(socket, false);
}

QString missingDisplay()
{
    // A platform chosen is Qt's to try, unless it is X11, which aborts without
    // an X display as the default does; without a choice a Wayland session is.
    if (const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM"); !chosen.isEmpty()) {
        if (!onlyX11(chosen))
            return {};
    } else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return {};
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QCoreApplication::translate("DisplayCheck", "no graphical display (DISPLAY is not set)");
    if (!localDisplayAnswers(display))
        return QCoreApplication::translate("DisplayCheck", "no graphical display (nothing answers on DISPLAY %1)")
            .arg(display);
    if (localDisplayNumber(display).isEmpty())
        return {};
    if (const QString why = cachedRefusal(display); !why.isEmpty())
        return QCoreApplication::translate("DisplayCheck", "no graphical display (DISPLAY %1 refuses: %2)")
            .arg(display, why);
    return {};
}
} // namespace DisplayCheck
