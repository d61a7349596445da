// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/displaycheck.h"

#include "system/uniquefd.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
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
    return {};
}
} // namespace DisplayCheck
