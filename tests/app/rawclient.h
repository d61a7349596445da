// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A raw client on a local socket (the program's, an X server's), for talking to
// it the way no launch of ours would.
struct RawClient
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    bool connectTo(const QString& path)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    bool send(const QByteArray& bytes)
    {
        return ::send(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
    }
    // True once the other end closed the connection (what it sent before is dropped).
    bool closedByPeer()
    {
        pollfd entry = {fd, POLLIN, 0};
        if (::poll(&entry, 1, 0) <= 0)
            return false;
        char chunk[64];
        return ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT) <= 0;
    }
    // What the other end has sent by now, without waiting.
    QByteArray received()
    {
        QByteArray bytes;
        char chunk[4096];
        for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;)
            bytes.append(chunk, got);
        return bytes;
    }
    void close()
    {
        ::close(fd);
        fd = -1;
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
