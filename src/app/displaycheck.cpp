// SPDX-License-Identifier: GPL-3.0-or-later
#include "displaycheck.h"

#include <QRegularExpression>
#include <QtGlobal>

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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // cannot tell: leave it to Qt
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0;
    ::close(fd);
    return ok;
}
} // namespace

bool localDisplayAnswers(const QString& display)
{
    static const QRegularExpression local(QStringLiteral("^(?:unix)?:(\\d+)(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = local.match(display);
    if (!match.hasMatch())
        return true; // another host, or a form Qt knows better: Qt tries it
    const QByteArray socket = QByteArrayLiteral("/tmp/.X11-unix/X") + match.captured(1).toLatin1();
    return connects(socket, true) || connects(socket, false);
}

QString missingDisplay()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("no graphical display (DISPLAY is not set)");
    if (!localDisplayAnswers(display))
        return QStringLiteral("no graphical display (nothing answers on DISPLAY %1)").arg(display);
    return {};
}
} // namespace DisplayCheck
