// SPDX-License-Identifier: GPL-3.0-or-later
#include "drivelist.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace
{
// File system types that hold no files of the user's: memory, kernel and
// packaging file systems.
bool isPseudoType(const QByteArray& type)
{
    static const QList<QByteArray> pseudo = {"tmpfs",    "devtmpfs",  "ramfs",      "proc",        "sysfs",
                                             "cgroup",   "cgroup2",   "devpts",     "securityfs",  "debugfs",
                                             "tracefs",  "pstore",    "bpf",        "configfs",    "fusectl",
                                             "mqueue",   "hugetlbfs", "autofs",     "binfmt_misc", "efivarfs",
                                             "squashfs", "nsfs",      "rpc_pipefs", "fuse.portal", "fuse.gvfsd-fuse"};
    // Whole names are compared, so "fuse.portal" is left out while another "fuse." type still
    // counts as a drive.
    return pseudo.contains(type);
}

bool isSystemMount(const QString& root)
{
    for (const char* prefix : {"/proc", "/sys", "/dev", "/run", "/snap", "/boot/efi"}) {
        const QString p = QString::fromLatin1(prefix);
        // The added slash keeps "/device" from matching "/dev". "/run/media/ann/USB" matches
        // "/run" but gives false, while "/run/user/1000" gives true.
        if (root == p || root.startsWith(p + QLatin1Char('/')))
            return !root.startsWith(QStringLiteral("/run/media/")); // removable media live there
    }
    return false;
}

// True when path is root or lies below it.
bool holds(const QString& root, const QString& path)
{
    // The root needs its own case: with a slash added it would be "//", which no ordinary path
    // starts with.
    if (root == QStringLiteral("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

QString label(const DriveList::Volume& volume)
{
    return volume.name.isEmpty() ? volume.root : QStringLiteral("%1  [%2]").arg(volume.root, volume.name);
}
} // namespace

DriveList::DriveList(QWidget* parent)
    : QComboBox(parent)
{
    // activated() comes only from the user's choice, not from setCurrentIndex(), but also when the
    // shown entry is chosen again, which picked() filters out.
    connect(this, &QComboBox::activated, this, &DriveList::picked);
    setVolumes(mountedVolumes());
}

QList<DriveList::Volume> DriveList::mountedVolumes()
{
    const QString here = QDir::currentPath();
    QList<Volume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        const QString root = info.rootPath();
        // "/" skips the type and place tests, so a system running from a memory or squashfs root
        // still lists it.
        if (!info.isValid() ||
            (root != QStringLiteral("/") && (isPseudoType(info.fileSystemType()) || isSystemMount(root))))
            continue;
        volumes.append({root, info.name(), root});
    }
    std::sort(volumes.begin(), volumes.end(), [](const Volume& a, const Volume& b) { return a.root < b.root; });
    // "/" sorts before every other absolute path, so looking at the first entry is enough to know
    // whether it is there.
    if (volumes.isEmpty() || volumes.first().root != QStringLiteral("/"))
        volumes.prepend({QStringLiteral("/"), QString(), QStringLiteral("/")});
    // The volume that holds the current folder is the one with the longest root.
    Volume* holder = nullptr;
    // With "/" and "/home" mounted and "/home/ann" current, both hold it and the longer "/home"
    // wins. Its folder becomes "/home/ann", while "/" keeps itself as its folder. The list must
    // not change while holder points into it.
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
    // Refilling the box changes its index several times; listeners must not take that for a
    // choice.
    const QSignalBlocker blocker(this);
    m_volumes = volumes;
    clear();
    QStringList labels;
    for (const Volume& volume : volumes)
        labels.append(label(volume));
    addItems(labels);
    // Filling an empty box selects its first entry, and an empty list leaves -1. m_shown has to
    // follow, or picked() would compare with an index of the old list.
    m_shown = currentIndex();
}

QString DriveList::currentFolder() const
{
    const int index = currentIndex();
    // Items and m_volumes share their order, so the index serves both; with nothing selected the
    // result is empty.
    return index >= 0 && index < m_volumes.size() ? m_volumes.at(index).folder : QString();
}

void DriveList::setDriveOf(const QString& path)
{
    const QSignalBlocker blocker(this);
    // A path on no listed volume gives -1, which clears the selection. m_shown is set along with
    // it, so that the user choosing this same drive next is not reported as a change.
    m_shown = indexOf(path);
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
    // Stored before the signal, so that a slot calling setDriveOf() has the last word on m_shown.
    m_shown = index;
    Q_EMIT driveChanged(currentFolder());
}
