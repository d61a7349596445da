// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/searchdoor.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class PresetSearch;

// The presets in GNOME Shell's overview: org.gnome.Shell.SearchProvider2, as the
// provider file in share/gnome-shell/search-providers names it. Every answer
// comes from memory within the call; what it asks the program to do is handed to
// the door from the event loop, after the answer has gone.
class GnomeSearchProvider : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    GnomeSearchProvider(PresetSearch& search, SearchDoor door, QObject* parent = nullptr);

    // The D-Bus methods, exported as they are named.
public Q_SLOTS:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    PresetSearch& m_search;
    SearchDoor m_door;
};
