// SPDX-License-Identifier: GPL-3.0-or-later
// A second program for the one-per-user tests: it runs the same start-up check
// in a process of its own and prints what came of it.
//   instanceprobe <folder>               start and print the outcome, then exit
//   instanceprobe <folder> hold          start, print the outcome, then stay until killed
//   instanceprobe <folder> ask <request> send that request; print the outcome, then the
//                                        answer's status and each of its messages on a line;
//                                        "still working" as soon as the launch is told to say so
//   instanceprobe <folder> flood <n>     open n connections to the socket and say nothing
//                                        on them; print how many connected, stay until killed
//   instanceprobe <folder> flood <n> <request>
//                                        the same, waiting for each connection to be taken,
//                                        and sending the request line on each
// With SETTINGS_FOLDER set, the guard holds for that settings folder too.
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
int flood(const QString& socketPath, int count, const QByteArray& request)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    int connected = 0;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | (request.isEmpty() ? SOCK_NONBLOCK : 0), 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            (request.isEmpty() || ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) > 0))
            ++connected; // kept open until the process ends
        else if (fd >= 0)
            ::close(fd);
    }
    return connected;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    instance.setSettingsFolder(qEnvironmentVariable("SETTINGS_FOLDER"));
    if (mode == "flood" && argc > 3) {
        // The test may have left few descriptors to the program, not to the flood.
        rlimit limit = {};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        const QByteArray request = argc > 4 ? QByteArray(argv[4]) + '\n' : QByteArray();
        out << flood(instance.socketPath(), QByteArray(argv[3]).toInt(), request) << Qt::endl;
        for (;;)
            ::pause();
    }
    const QByteArray request = mode == "ask" && argc > 3 ? QByteArray(argv[3]) : QByteArrayLiteral("show");
    instance.setStillWorkingNotice([&out] { out << "still working" << Qt::endl; });
    const SingleInstance::Outcome outcome = instance.start(request, 2000);
    static const char* const names[] = {"first", "toldfirst", "firstsilent", "unguarded", "noanswer", "settingsinuse"};
    out << names[static_cast<int>(outcome)] << Qt::endl;
    if (mode == "ask" && outcome == SingleInstance::Outcome::ToldFirst) {
        static const char* const statuses[] = {"ok", "failed", "refused"};
        out << statuses[static_cast<int>(instance.answer().status)] << Qt::endl;
        for (const QString& message : instance.answer().messages)
            out << message << Qt::endl;
    }
    if (mode == "hold")
        return app.exec();
    return 0;
}
