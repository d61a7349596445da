// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/searchdoor.h"

#include <QObject>
#include <QString>

#include <memory>

class PresetGrid;
class UsageKeeper;

// The presets in the desktops' own searches: GNOME Shell's overview and KRunner.
// Puts both search objects on the session bus under their names, which the
// installed D-Bus service files also name, so that a search starts the program
// when it is not running. The bus is reached on a thread of its own and every
// call to it is asynchronous: nothing waits for the bus. Each query is answered
// from memory (PresetSearch).
class SearchService : public QObject
{
    Q_OBJECT

public:
    static constexpr auto GnomeName = "org.vantrel.vantrel.SearchProvider";
    static constexpr auto GnomePath = "/org/vantrel/vantrel/SearchProvider";
    static constexpr auto KRunnerName = "org.vantrel.vantrel.Runner";
    static constexpr auto KRunnerPath = "/org/vantrel/vantrel/Runner";

    SearchService(const PresetGrid& grid, UsageKeeper& usage, SearchDoor door, QObject* parent = nullptr);
    ~SearchService() override;

    // Reads the usage history if it has not been read (on a thread of its own),
    // connects to the session bus and takes both names; ready() follows.
    void start();

Q_SIGNALS:
    // The bus has answered both name requests (or there is no bus): names says
    // how many of the two this program holds.
    void ready(int names);

private:
    struct Bus;
    UsageKeeper& m_usage;
    std::unique_ptr<Bus> m_bus;
};
