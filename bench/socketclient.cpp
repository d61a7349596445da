// SPDX-License-Identifier: GPL-3.0-or-later
// The least later launch: connects to a running program's socket, sends one
// request line and reads the answer to its end, what `vantrel --show` does once
// it has found the program running. The benchmark times a later launch against it.
//
//   socketclient <socket> <request line>
//
// Ends 0 when the answer's last line is "ok".
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = argc == 3 ? argv[1] : "";
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return 2;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return 1;
    const std::string line = std::string(argv[2]) + '\n';
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != ssize_t(line.size()))
        return 1;
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        answer.append(buffer, size_t(got));
    ::close(fd);
    return answer.ends_with("\nok\n") || answer == "ok\n" ? 0 : 1;
}
