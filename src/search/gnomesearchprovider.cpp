// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/gnomesearchprovider.h"

#include "search/presetsearch.h"

#include <QDBusMetaType>
#include <QTimer>

GnomeSearchProvider::GnomeSearchProvider(PresetSearch& search, SearchDoor door, QObject* parent)
    : QObject(parent)
    , m_search(search)
    , m_door(std::move(door))
{
    // GetResultMetas' aa{sv}: a slot is exported only once its types are known.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    QStringList ids;
    for (const PresetSearch::Found& found : m_search.find(terms))
        ids.append(found.id);
    return ids;
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
{
    // The shell narrows what it has as more is typed; a fresh search over 80
    // presets is as quick as narrowing and keeps the order the same as
    // everywhere else.
    Q_UNUSED(previousResults)
    return GetInitialResultSet(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    QList<QVariantMap> metas;
    for (const QString& id : identifiers) {
        const QuickPreset* preset = m_search.preset(id);
        if (!preset)
            continue; // gone since the search: the shell leaves it out
        metas.append({
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), preset->caption},
            {QStringLiteral("description"), PresetSearch::description(*preset)},
            {QStringLiteral("gicon"), QStringLiteral("folder")},
        });
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp)
{
    Q_UNUSED(terms)
    Q_UNUSED(timestamp)
    openResult(this, m_door, m_search, identifier);
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint timestamp)
{
    Q_UNUSED(timestamp)
    if (!m_door.find)
        return;
    QTimer::singleShot(0, this, [find = m_door.find, typed = terms.join(u' ')] { find(typed); });
}
