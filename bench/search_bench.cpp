// SPDX-License-Identifier: GPL-3.0-or-later
// Times a desktop search's query over 80 presets, as GNOME Shell asks it at each
// key typed into its overview: every prefix of a few queries, over a usage
// history of every folder. Three figures in the same run:
//
//   over the bus   GetInitialResultSet then GetResultMetas for what it found,
//                  each a blocking call from a client thread over a private
//                  session bus, answered by the program's objects on the main
//                  thread: what the shell waits for;
//   in memory      the same two answers made without the bus;
//   quick open     the quick-open window's filter for the same text (the box
//                  set, the list filtered and ordered), for comparison.
//
//   search_bench [rounds=20]
//
// Prints the median, the 95th percentile and the slowest of each, in ms.

#include "benchpresets.h"
#include "look/fonts.h"
#include "quickopen/quickopenwindow.h"
#include "quickopen/usagekeeper.h"
#include "search/gnomesearchprovider.h"
#include "search/presetsearch.h"
#include "search/searchservice.h"
#include "settings/presetgrid.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
double at(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

void report(QTextStream& out, const char* what, const std::vector<double>& times)
{
    out << what << ": median " << at(times, 0.5) << " ms, 95th percentile " << at(times, 0.95) << " ms, slowest "
        << *std::max_element(times.begin(), times.end()) << " ms\n";
}

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fonts::registerSubstitutions();
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20;

    PresetGrid grid;
    UsageKeeper usage;
    fillBenchPresets(grid, usage);
    QStringList typed; // every prefix, as the shell asks at each key
    for (const QString& query : {QStringLiteral("preset 7c"), QStringLiteral("menu item 10"),
                                 QStringLiteral("folder 3"), QStringLiteral("projects h"), QStringLiteral("zzz")}) {
        for (qsizetype n = 1; n <= query.size(); ++n)
            if (!query.at(n - 1).isSpace())
                typed << query.first(n);
    }

    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!daemon.waitForStarted() || !daemon.waitForReadyRead(10000))
        return 2;
    const QString address = QString::fromUtf8(daemon.readLine().trimmed());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    SearchService service(grid, usage, {});
    std::vector<double> overBus;
    qsizetype found = 0;
    std::thread client;
    QObject::connect(&service, &SearchService::ready, &app, [&](int names) {
        if (names != 2)
            return app.exit(3);
        client = std::thread([&] {
            QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("bench-client"));
            const auto call = [&](const QString& method, const QVariantList& arguments) {
                QDBusMessage message = QDBusMessage::createMethodCall(
                    QString::fromLatin1(SearchService::GnomeName), QString::fromLatin1(SearchService::GnomePath),
                    QStringLiteral("org.gnome.Shell.SearchProvider2"), method);
                message.setArguments(arguments);
                return bus.call(message);
            };
            for (int round = 0; round < rounds; ++round) {
                for (const QString& text : typed) {
                    QElapsedTimer timer;
                    timer.start();
                    const QDBusMessage ids =
                        call(QStringLiteral("GetInitialResultSet"), {text.split(u' ', Qt::SkipEmptyParts)});
                    const QStringList list = ids.arguments().value(0).toStringList();
                    call(QStringLiteral("GetResultMetas"), {list});
                    overBus.push_back(msSince(timer));
                    found += list.size();
                }
            }
            QMetaObject::invokeMethod(
                &app, [&app] { app.quit(); }, Qt::QueuedConnection);
        });
    });
    service.start();
    const int status = app.exec();
    if (client.joinable())
        client.join();
    if (status != 0)
        return status;

    // The same answers without the bus.
    PresetSearch search(grid, usage);
    GnomeSearchProvider provider(search, {});
    std::vector<double> inMemory;
    qsizetype foundHere = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& text : typed) {
            QElapsedTimer timer;
            timer.start();
            const QStringList ids = provider.GetInitialResultSet(text.split(u' ', Qt::SkipEmptyParts));
            provider.GetResultMetas(ids);
            inMemory.push_back(msSince(timer));
            foundHere += ids.size();
        }
    }

    // The quick-open window's filter for the same texts.
    QuickOpenWindow window(grid, usage);
    window.present();
    QApplication::processEvents();
    std::vector<double> quickOpen;
    for (int round = 0; round < rounds; ++round) {
        for (const QString& text : typed) {
            QElapsedTimer timer;
            timer.start();
            window.searchBox()->setText(text);
            quickOpen.push_back(msSince(timer));
        }
    }

    QTextStream out(stdout);
    out << "presets: 80, queries: " << overBus.size() << " (every prefix of 5 queries, " << rounds << " rounds)\n";
    report(out, "over the bus", overBus);
    report(out, "in memory", inMemory);
    report(out, "quick open", quickOpen);
    daemon.kill();
    daemon.waitForFinished();
    return found == foundHere && found > 0 ? 0 : 1;
}
