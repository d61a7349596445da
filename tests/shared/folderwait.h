// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/folderlist.h"

#include <QDir>
#include <QTest>

// Moves the list to path, as setPath does, and waits until the move has landed
// or been refused; true when the list is there.
inline bool moveTo(FolderList& list, const QString& path)
{
    list.setPath(path);
    if (!QTest::qWaitFor([&] { return !list.isReading(); }, 5000))
        return false;
    return list.path() == QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Waits until the list has read the folder it was going to.
inline bool settled(const FolderList& list)
{
    return QTest::qWaitFor([&] { return !list.isReading(); }, 5000);
}
