// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// How often and how recently each folder was opened, for the order of the
// quick-open window. Each folder has a weight that every open raises by one and
// that halves with every week that passes, so a folder opened daily stays ahead
// of one opened often long ago. Kept by folder path: presets that name the same
// folder share it, and a preset given another folder starts afresh.
//
// The history is kept in a small text file of its own in the user's state
// folder, never in the settings file:
//
//     Vantrel usage history 1
//     <weight> TAB <last open, seconds since 1970> TAB <opens> TAB <path>
//
// the path percent-encoded, byte for byte.
class UsageHistory
{
public:
    static constexpr qint64 HalfLifeSeconds = 7 * 24 * 3600;
    // The most folders kept, read or written: the least used go first.
    static constexpr int MaxEntries = 400;
    // No weight grows beyond this (a folder opened a million times a second
    // for thirty years would not reach it), so that it is always written and
    // read back as the same finite number.
    static constexpr double MaxWeight = 1e15;

    struct Entry
    {
        double weight = 0; // at the moment of the last open
        qint64 lastOpened = 0;
        qint64 opens = 0; // stays at its largest once it gets there
    };

    // What a history file held: the entries it could read and, if it could not
    // read all of it, why.
    struct Parsed;

    // $XDG_STATE_HOME/vantrel (an absolute XDG_STATE_HOME only; a relative one is
    // ignored, as the XDG rules say), else ~/.local/state/vantrel.
    static QString defaultFolder();
    static QString defaultFile() { return defaultFolder() + QStringLiteral("/usage"); }

    void record(const QString& path, qint64 now);
    // Adds every folder of other that this history lacks, as other has it.
    void addMissing(const UsageHistory& other);
    // The weight of path now: 0 for a folder never opened.
    double rank(const QString& path, qint64 now) const;
    const Entry* find(const QString& path) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }

    // The file's text: the MaxEntries most used folders as of the latest open.
    QByteArray serialise() const;
    // What bytes hold: at most the MaxEntries folders serialise() would keep
    // of them, however many lines there are.
    static Parsed parse(const QByteArray& bytes);

private:
    QHash<QString, Entry> m_entries;
};

struct UsageHistory::Parsed
{
    UsageHistory history;
    QString problem; // empty when the whole file was understood
};
