// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The looks at the disk that the windows need, each made off the user-interface
// thread and awaited at most OffThread::answerTime() (a folder on a mount that
// does not answer would otherwise freeze the program for as long as it is dead).
// Paths are absolute and in LocalPath's text form.
namespace PathProbe
{
enum class Kind
{
    Folder,   // a directory, or a symbolic link to one
    Other,    // missing, a file, a device, or anything else
    NoAnswer, // the file system did not answer in time
};

Kind kindOf(const QString& path);

// The names of the subfolders of a folder that can be read (symbolic links to
// folders among them), in the order the folder holds them; empty when the
// folder cannot be read or does not answer in time.
std::optional<QStringList> subfolders(const QString& path);

struct VolumeInfo
{
    bool answered = false;   // false: no answer in time, the rest means nothing
    bool holdsFiles = false; // a file system with room for files
    QString name;            // its label, when it has one
};

// Asks all mount points at once, so that one dead mount costs one wait.
QList<VolumeInfo> volumes(const QStringList& roots);

// For tests: runs on the worker thread before each look at a path (the bytes
// it is about to hand to the system). A hook that blocks makes the path not answer.
void setAccessHook(std::function<void(const QByteArray& path)> hook);
} // namespace PathProbe
