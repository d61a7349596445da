// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "filesystem/atomicfile.h"
#include "settings/inicodec.h"
#include "settings/settingsstore.h"

#include <map>

// The per-user settings store: one INI file per application, at
// <root>/<application>/<application>.ini (by default ~/.config/Vantrel/Vantrel.ini,
// under $XDG_CONFIG_HOME when that is an absolute path).
//
// The file is read once and again whenever it has changed on disk. Every save
// takes a lock file against a second process, merges the change into what is on
// disk and what the store already knew, and replaces the file whole (see
// AtomicFile::replace), so the file always holds either the old or the new
// values. A save that fails leaves both the file and what this store reads back
// unchanged, and puts one line on standard error.
//
// What a save never does:
//  - drop a key this store did not delete, even when another program is half-way
//    through rewriting the file in place: keys missing from the file are kept from
//    what the store knew;
//  - save a value that neither it nor the file's other writer meant: a file that
//    changes while it is read, or whose last line has no line end, is read again
//    until two reads agree, and is then taken as it stands (a person may have
//    shortened or cleared the last value); one that never settles is not saved
//    over;
//  - write over a file it could not read whole (it retries the read first), one
//    larger than 16 MiB, or anything but a regular file at the path;
//  - lose a file it did not fully understand (not UTF-8, lines it cannot read,
//    a key twice): before the first save over such a file, its bytes are kept
//    beside it as <application>.ini.bak;
//  - write through a symlink at the backup's name: the backup takes the link's
//    place, and what the link points at is never touched.
// Temporary files of saves that a kill cut short are removed the first time the
// store looks at the file.
class IniSettingsStore : public SettingsStore
{
public:
    explicit IniSettingsStore(QString root = defaultRoot());

    // The user's configuration folder.
    static QString defaultRoot();
    QString filePath(const QString& application) const;
    static QString backupPath(const QString& filePath) { return filePath + QStringLiteral(".bak"); }

    QString read(const QString& application, const QString& section, const QString& key) override;
    bool saveAll(const QString& application, const QList<SettingsWrite>& writes) override;
    bool deleteSection(const QString& application, const QString& section) override;

private:
    struct Snapshot
    {
        // The file as last read, with what the store knew before and its own saves.
        IniCodec::Document document;
        AtomicFile::Stamp stamp; // of the file that document was read from or written to
        bool looked = false;     // stale temporary files are gone
        QString problem;         // why the file may not be saved over; empty when it may
        QByteArray original;     // a file that did not parse cleanly, for its backup
    };

    // The file's contents, re-read when it changed on disk since the last look.
    Snapshot& current(const QString& application);
    bool commit(const QString& application, const IniCodec::Document& document);
    template <typename Change> bool update(const QString& application, Change change);

    QString m_root;
    std::map<QString, Snapshot> m_files;
};
