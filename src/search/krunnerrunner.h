// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/searchdoor.h"

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class PresetSearch;

// A match as KRunner reads it: (id, text, icon name, type, relevance, properties).
struct RemoteMatch
{
    QString id;
    QString text;
    QString iconName;
    int type = 0; // KRunner's kind of match: see KRunnerRunner::Match
    double relevance = 0;
    QVariantMap properties;
};
// An action KRunner offers beside a match: (id, text, icon name).
struct RemoteAction
{
    QString id;
    QString text;
    QString iconName;
};
Q_DECLARE_METATYPE(RemoteMatch)
Q_DECLARE_METATYPE(RemoteAction)

QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match);
QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action);
const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action);

// The presets in KRunner (Plasma's Alt+Space): org.kde.krunner1, as the plugin
// file in share/krunner/dbusplugins names it. Matches come from memory within
// the call; Run hands the open to the door from the event loop, after the answer.
class KRunnerRunner : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    KRunnerRunner(PresetSearch& search, SearchDoor door, QObject* parent = nullptr);

    static void registerTypes();

    // KRunner's kinds of match (Plasma::QueryMatch::Type): the whole caption typed
    // is an exact match, anything else a possible one.
    static constexpr int PossibleMatch = 30;
    static constexpr int ExactMatch = 100;

    // The D-Bus methods, exported as they are named.
public Q_SLOTS:
    QList<RemoteAction> Actions();
    QList<RemoteMatch> Match(const QString& query);
    void Run(const QString& matchId, const QString& actionId);

private:
    PresetSearch& m_search;
    SearchDoor m_door;
};
