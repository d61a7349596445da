// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/krunnerrunner.h"

#include "quickopen/quickmatch.h"
#include "search/presetsearch.h"

#include <QDBusMetaType>

#include <algorithm>

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match)
{
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match)
{
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action)
{
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action)
{
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

KRunnerRunner::KRunnerRunner(PresetSearch& search, SearchDoor door, QObject* parent)
    : QObject(parent)
    , m_search(search)
    , m_door(std::move(door))
{
    registerTypes();
}

void KRunnerRunner::registerTypes()
{
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<QList<RemoteMatch>>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<QList<RemoteAction>>();
}

QList<RemoteAction> KRunnerRunner::Actions()
{
    return {}; // Enter opens the folder; there is nothing else to offer
}

QList<RemoteMatch> KRunnerRunner::Match(const QString& query)
{
    const QList<PresetSearch::Found> found = m_search.find({query});
    const QString typed = QuickMatch::Query(query).words().join(u' ');
    QList<RemoteMatch> matches;
    matches.reserve(found.size());
    for (qsizetype rank = 0; rank < found.size(); ++rank) {
        const PresetSearch::Found& one = found.at(rank);
        // The best a word can score is the start of the caption (100), and the
        // whole caption typed adds 50: relevance is the score against that, a
        // little less at each place down the quick-open order, so that KRunner,
        // which sorts by relevance, keeps the order of use among equal scores.
        const double best = 100.0 * one.words + 50.0;
        const double relevance = std::clamp(one.score / best - 0.001 * double(rank), 0.01, 1.0);
        const bool exact = one.preset->target.caption == typed;
        matches.append({one.id,
                        one.preset->caption,
                        QStringLiteral("folder"),
                        exact ? ExactMatch : PossibleMatch,
                        relevance,
                        {{QStringLiteral("subtext"), PresetSearch::description(*one.preset)}}});
    }
    return matches;
}

void KRunnerRunner::Run(const QString& matchId, const QString& actionId)
{
    if (actionId.isEmpty())
        openResult(this, m_door, m_search, matchId);
}
