// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/nodesktop.h"

namespace
{
// No folder, no subfolders, no volume with files: answered at once, from
// nothing, whatever the machine's disks are doing.
class EmptyDisk final : public DiskAccess
{
public:
    bool isFolder(const QByteArray&) const override { return false; }
    std::optional<QList<QByteArray>> subfolderNames(const QByteArray&) const override { return std::nullopt; }
    Volume volume(const QByteArray&) const override { return {}; }
};
} // namespace

NoDesktop::NoDesktop()
    : m_disk(std::make_shared<const EmptyDisk>())
{
}

int NoDesktop::shellOpen(QWidget* /*owner*/, const QString& /*verb*/, const QString& /*target*/)
{
    return ShellResult::FileNotFound;
}

Background::Ticket NoDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& /*path*/,
                                              std::function<void(int)> done)
{
    return Background::answerLater<int>(ShellResult::FileNotFound, std::move(done));
}

void NoDesktop::messageBox(QWidget* /*owner*/, const QString& /*text*/) {}

Desktop::Retext NoDesktop::showMessage(QWidget* /*owner*/, const QString& /*text*/, std::function<void()> /*dismissed*/)
{
    return [](const QString&) {};
}
