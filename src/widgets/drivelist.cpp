// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/drivelist.h"

#include "filesystem/localpath.h"
#include "filesystem/pathprobe.h"

#include <QDir>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <mntent.h>

namespace
{
// File system types that hold no files of the user's: memory, kernel and
// packaging file systems.
bool isPseudoType(const QByteArray& type)
{
    static const QList<QByteArray> pseudo = {
        "tmpfs",           "devtmpfs", "ramfs",       "proc",     "sysfs",    "cgroup",   "cgroup2",    "devpts",
        "securityfs",      "debugfs",  "tracefs",     "pstore",   "bpf",      "configfs", "fusectl",    "mqueue",
        "hugetlbfs",       "autofs",   "binfmt_misc", "efivarfs", "squashfs", "nsfs",     "rpc_pipefs", "fuse.portal",
        "fuse.gvfsd-fuse", "rootfs"};
    return pseudo.contains(type);
}

bool isSystemMount(const QString& root)
{
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock", "/snap", "/boot/efi"}) {
        const QString p = QString::fromLatin1(prefix);
        if (root == p || root.startsWith(p + QLatin1Char('/')))
            return !root.startsWith(QStringLiteral("/run/media/")); // removable media live there
    }
    return false;
}

// True when path is root or lies below it.
bool holds(const QString& root, const QString& path)
{
    if (root == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString label(const DriveList::Volume& volume)
{
    if (!volume.answering)
        return DriveList::tr("%1  (not answering)").arg(volume.root);
    return volume.name.isEmpty() ? volume.root : QStringLiteral("%1  [%2]").arg(volume.root, volume.name);
}

struct Mount
{
    QString root;
    QByteArray type;
};

// The mount table as the kernel keeps it: reading it asks none of the mounted
// file systems anything, so a dead one cannot hold it up. A mount point mounted
// over again appears once, as the mount that is seen there.
QList<Mount> mountTable()
{
    QList<Mount> mounts;
    FILE* table = ::setmntent("/proc/self/mounts", "r");
    if (!table)
        return mounts;
    mntent entry = {};
    char buffer[4096];
    while (::getmntent_r(table, &entry, buffer, sizeof buffer)) {
        const QString root = LocalPath::decode(entry.mnt_dir);
        mounts.removeIf([&](const Mount& m) { return m.root == root; });
        mounts.append({root, QByteArray(entry.mnt_type)});
    }
    ::endmntent(table);
    return mounts;
}
} // namespace

DriveList::DriveList(std::shared_ptr<const DiskAccess> disk, QWidget* parent)
    : QComboBox(parent)
    , m_disk(std::move(disk))
{
    connect(this, &QComboBox::activated, this, &DriveList::picked);
    setVolumes(mountedVolumes());
}

QList<DriveList::Volume> DriveList::mountedVolumes()
{
    const QString here = QDir::currentPath();
    QList<Volume> volumes;
    for (const Mount& mount : mountTable()) {
        if (mount.root == QStringLiteral("/") || (!isPseudoType(mount.type) && !isSystemMount(mount.root)))
            volumes.append({mount.root, QString(), mount.root, false});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    if (volumes.isEmpty() || volumes.first().root != QStringLiteral("/"))
        volumes.prepend({QStringLiteral("/"), QString(), QStringLiteral("/"), false});
    // The volume that holds the current folder is the one with the longest root.
    Volume* holder = nullptr;
    for (Volume& volume : volumes) {
        if (holds(volume.root, here) && (!holder || volume.root.size() > holder->root.size()))
            holder = &volume;
    }
    if (holder)
        holder->folder = here;
    return volumes;
}

void DriveList::setVolumes(const QList<Volume>& volumes)
{
    m_jobs.clear();
    m_volumes = volumes;
    showVolumes();
    // Every volume is asked at once: one that does not answer holds up nothing.
    for (const Volume& volume : volumes) {
        if (!volume.answering)
            m_jobs.push_back(
                PathProbe::volume(m_disk, volume.root, [this, root = volume.root](const PathProbe::VolumeInfo& info) {
                    answered(root, info);
                }));
    }
}

void DriveList::answered(const QString& root, const PathProbe::VolumeInfo& info)
{
    const auto found =
        std::find_if(m_volumes.begin(), m_volumes.end(), [&](const Volume& v) { return v.root == root; });
    if (found == m_volumes.end())
        return;
    // In place, so that an open drop-down stays as it is but for this entry.
    const QSignalBlocker blocker(this);
    const int index = int(found - m_volumes.begin());
    if (!info.holdsFiles && root != QStringLiteral("/")) {
        m_volumes.erase(found);
        removeItem(index);
        m_shown = indexOf(m_shownRoot);
        setCurrentIndex(m_shown);
    } else {
        found->name = info.name;
        found->answering = true;
        setItemText(index, label(*found));
    }
}

void DriveList::showVolumes()
{
    const QSignalBlocker blocker(this);
    clear();
    QStringList labels;
    for (const Volume& volume : m_volumes)
        labels.append(label(volume));
    addItems(labels);
    m_shown = currentIndex();
    m_shownRoot = m_shown >= 0 ? m_volumes.at(m_shown).root : QString();
}

QString DriveList::currentFolder() const
{
    const int index = currentIndex();
    return index >= 0 && index < m_volumes.size() ? m_volumes.at(index).folder : QString();
}

void DriveList::setDriveOf(const QString& path)
{
    const QSignalBlocker blocker(this);
    m_shown = indexOf(path);
    m_shownRoot = m_shown >= 0 ? m_volumes.at(m_shown).root : QString();
    setCurrentIndex(m_shown);
}

int DriveList::indexOf(const QString& path) const
{
    int best = -1;
    for (int i = 0; i < m_volumes.size(); ++i) {
        if (holds(m_volumes.at(i).root, path) &&
            (best < 0 || m_volumes.at(i).root.size() > m_volumes.at(best).root.size()))
            best = i;
    }
    return best;
}

void DriveList::picked(int index)
{
    if (index == m_shown)
        return;
    m_shown = index;
    m_shownRoot = index >= 0 && index < m_volumes.size() ? m_volumes.at(index).root : QString();
    Q_EMIT driveChanged(currentFolder());
}
