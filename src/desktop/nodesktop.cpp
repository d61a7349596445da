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

OpenResult NoDesktop::shellOpen(const QString& /*target*/) { return OpenResult::NotFound; }

Background::Ticket NoDesktop::shellOpenFolder(QWidget* /*owner*/, const QString& /*path*/,
                                              std::function<void(OpenResult)> done)
{
    return Background::answerLater<OpenResult>(OpenResult::NotFound, std::move(done));
}

void NoDesktop::messageBox(QWidget* /*owner*/, const QString& /*text*/) {}

Desktop::Retext NoDesktop::showMessage(QWidget* /*owner*/, const QString& /*text*/, std::function<void()> /*dismissed*/)
{
    return [](const QString&) {};
}
