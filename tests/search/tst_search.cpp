// SPDX-License-Identifier: GPL-3.0-or-later
// The desktops' searches as GNOME Shell and KRunner call them, over a private
// session bus, with a door that records what the program was asked to do.
#include "privatebus.h"
#include "quickopen/usagekeeper.h"
#include "search/krunnerrunner.h"
#include "search/searchservice.h"
#include "settings/presetgrid.h"

#include <QDBusMetaType>
#include <QSignalSpy>
#include <QTest>

// Runs one search service inside the test process and queries it over a private bus, so requests
// and answers pass through D-Bus as they would from a shell. The grid and usage counts are what
// the service searches, and its two door callbacks write into m_opened and m_found instead of
// opening anything. One service serves the whole run, while init() puts the grid and both records
// back before each test or data row. Answers are compared as ids made of a menu number and a
// button letter: 2c is menu 2, button 2, as menus count from 1 and buttons from 0.
class TestSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void results_data();
    void results();
    void krunnerRelevanceFollowsTheOrder();
    void metas();
    void gridChangesAreFound();
    void activateAndRunOpenThatPreset_data();
    void activateAndRunOpenThatPreset();
    void launchSearchHandsOverTheTerms();

private:
    QStringList gnomeIds(const QStringList& terms);
    QList<RemoteMatch> krunnerMatches(const QString& query);

    // Members are destroyed in reverse order, so m_service, declared last, goes while the grid,
    // the usage counts, the records its callbacks write to and the bus still exist.
    PrivateBus m_bus;
    PresetGrid m_grid;
    // Filled once in initTestCase() and not reset by init(), so the order among equal matches is
    // the same in each test.
    UsageKeeper m_usage;
    QList<std::pair<int, int>> m_opened;
    QStringList m_found;
    std::unique_ptr<SearchService> m_service;
};

void TestSearch::initTestCase()
{
    // The bus has to come first: start() sets DBUS_SESSION_BUS_ADDRESS, which decides the session
    // bus that the service joins.
    QVERIFY(m_bus.start());
    // Qt can only read a reply into a list of maps or a KRunner match once the type is registered,
    // so this precedes the calls that return them.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    KRunnerRunner::registerTypes();
    // 2a is opened more often than 1a: among equal matches it comes first.
    for (int n = 0; n < 3; ++n)
        m_usage.recordOpen(QStringLiteral("/srv/archive/music"));
    m_service = std::make_unique<SearchService>(m_grid, m_usage,
                                                SearchDoor{[this](int menu, int button) {
                                                               m_opened.append({menu, button});
                                                           },
                                                           [this](const QString& terms) { m_found.append(terms); }});
    QSignalSpy ready(m_service.get(), &SearchService::ready);
    m_service->start();
    // wait() counts only signals that come while it waits, so this relies on ready being emitted
    // from the event loop after start() has returned.
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.at(0).at(0).toInt(), 2);
    QVERIFY(m_bus.owned(Gnome));
    QVERIFY(m_bus.owned(KRunner));
}

// Qt Test calls this before each test function and each data row, so a test may change the grid
// freely.
void TestSearch::init()
{
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        m_grid.setMenuCaption(m, {});
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            m_grid.setPresetCaption(m, b, {});
            m_grid.setPresetPath(m, b, {});
        }
    }
    m_grid.setMenuCaption(1, QStringLiteral("&Work"));
    m_grid.setPresetCaption(1, 0, QStringLiteral("&Music"));
    m_grid.setPresetPath(1, 0, QStringLiteral("/home/someone/Music"));
    m_grid.setPresetCaption(1, 1, QStringLiteral("Café Photos"));
    m_grid.setPresetPath(1, 1, QStringLiteral("/home/someone/Pictures/cafe"));
    m_grid.setPresetPath(1, 2, QStringLiteral("/home/someone/Downloads")); // no caption: its folder's name
    m_grid.setPresetCaption(1, 3, QStringLiteral("Empty Music"));          // no folder: never offered
    m_grid.setMenuCaption(2, QStringLiteral("Old"));
    m_grid.setPresetCaption(2, 0, QStringLiteral("Music Archive"));
    // The same folder that initTestCase() records as opened three times; the two must stay equal
    // for 2a to rank above 1a on a tie.
    m_grid.setPresetPath(2, 0, QStringLiteral("/srv/archive/music"));
    m_grid.setPresetCaption(2, 2, QStringLiteral("Project Notes"));
    m_grid.setPresetPath(2, 2, QStringLiteral("/home/someone/notes"));
    m_opened.clear();
    m_found.clear();
}

// Returns the ids in the order the service ranks them. A failed call also gives an empty list, so
// the warning is what tells it from a search without matches.
QStringList TestSearch::gnomeIds(const QStringList& terms)
{
    const QDBusPendingReply<QStringList> reply =
        m_bus.call<QStringList>(Gnome, GnomePath, GnomeInterface, QStringLiteral("GetInitialResultSet"), {terms});
    if (reply.isError())
        qWarning() << reply.error();
    return reply.value();
}

QList<RemoteMatch> TestSearch::krunnerMatches(const QString& query)
{
    const QDBusPendingReply<QList<RemoteMatch>> reply =
        m_bus.call<QList<RemoteMatch>>(KRunner, KRunnerPath, KRunnerInterface, QStringLiteral("Match"), {query});
    if (reply.isError())
        qWarning() << reply.error();
    return reply.value();
}

void TestSearch::results_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("ids");
    // Skipping empty parts makes "" an empty list rather than a list of one empty string, while
    // "2a 1a" gives two ids.
    const auto ids = [](const char* list) { return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts); };
    QTest::newRow("a word, the more used first") << QStringList{"mus"} << ids("2a 1a");
    // "mus" alone finds 1a and 2a; "work" is found only in menu 1's caption, so adding it drops
    // 2a.
    QTest::newRow("two words") << QStringList{"work", "mus"} << ids("1a");
    QTest::newRow("two words, the other order") << QStringList{"mus", "work"} << ids("1a");
    QTest::newRow("two words in one term") << QStringList{"MUS work"} << ids("1a");
    QTest::newRow("without its accent") << QStringList{"cafe"} << ids("1b");
    QTest::newRow("with its accent, in capitals") << QStringList{"CAFÉ"} << ids("1b");
    QTest::newRow("the folder's name for no caption") << QStringList{"down"} << ids("1c");
    QTest::newRow("a caption without a folder") << QStringList{"empty"} << ids("");
    QTest::newRow("no match") << QStringList{"zzz"} << ids("");
    QTest::newRow("blank") << QStringList{" "} << ids("");
}

// Asks the same search in three ways, GNOME's first search, its narrowing one and KRunner's, and
// expects the same ids in the same order from each.
void TestSearch::results()
{
    QFETCH(QStringList, terms);
    QFETCH(QStringList, ids);
    QCOMPARE(gnomeIds(terms), ids);
    // The shell narrows with what it had: the same presets in the same order.
    const QDBusPendingReply<QStringList> narrowed =
        m_bus.call<QStringList>(Gnome, GnomePath, GnomeInterface, QStringLiteral("GetSubsearchResultSet"),
                                {QStringList{"1a", "1b", "1c", "2a", "2c"}, terms});
    // The earlier results were passed in grid order, 1a before 2a, so the row expecting 2a first
    // shows that narrowing ranks afresh and doesn't keep the order it was given.
    QCOMPARE(narrowed.value(), ids);
    QStringList matched;
    // KRunner sends one string where GNOME sends a list, so "work" and "mus" go as "work mus".
    for (const RemoteMatch& match : krunnerMatches(terms.join(u' ')))
        matched << match.id;
    QCOMPARE(matched, ids);
}

void TestSearch::krunnerRelevanceFollowsTheOrder()
{
    const QList<RemoteMatch> matches = krunnerMatches(QStringLiteral("music"));
    QCOMPARE(matches.size(), 2);
    // "Music" typed out is 1a's whole caption: an exact match, before 2a, which
    // is used more but only starts so.
    QCOMPARE(matches.at(0).id, QStringLiteral("1a"));
    QCOMPARE(matches.at(0).type, KRunnerRunner::ExactMatch);
    QCOMPARE(matches.at(1).id, QStringLiteral("2a"));
    QCOMPARE(matches.at(1).type, KRunnerRunner::PossibleMatch);
    QVERIFY(matches.at(0).relevance > matches.at(1).relevance);
    // Together with the check above, this holds both relevances above 0 and at most 1.
    QVERIFY(matches.at(1).relevance > 0 && matches.at(0).relevance <= 1);
    QCOMPARE(matches.at(0).text, QStringLiteral("Music"));
    QCOMPARE(matches.at(0).iconName, QStringLiteral("folder"));
    QCOMPARE(matches.at(0).properties.value(QStringLiteral("subtext")).toString(),
             QStringLiteral("Work \u2014 /home/someone/Music"));
    // Equal scores: the more used first, and less relevant the further down.
    const QList<RemoteMatch> equal = krunnerMatches(QStringLiteral("mus"));
    QCOMPARE(equal.size(), 2);
    QCOMPARE(equal.at(0).id, QStringLiteral("2a"));
    QVERIFY(equal.at(0).relevance > equal.at(1).relevance);

    const QDBusPendingReply<QList<RemoteAction>> actions =
        m_bus.call<QList<RemoteAction>>(KRunner, KRunnerPath, KRunnerInterface, QStringLiteral("Actions"), {});
    // An invalid reply would also yield an empty list, so validity is checked before emptiness.
    QVERIFY2(actions.isValid(), qPrintable(actions.error().message()));
    QVERIFY(actions.value().isEmpty());
}

// Five ids go in and two descriptions come back, in the order asked: 1d has a caption but no
// folder, init() left 9h empty, and "bogus" is no id.
void TestSearch::metas()
{
    const QDBusPendingReply<QList<QVariantMap>> reply =
        m_bus.call<QList<QVariantMap>>(Gnome, GnomePath, GnomeInterface, QStringLiteral("GetResultMetas"),
                                       {QStringList{"1a", "1c", "1d", "9h", "bogus"}});
    QVERIFY2(reply.isValid(), qPrintable(reply.error().message()));
    const QList<QVariantMap> metas = reply.value();
    QCOMPARE(metas.size(), 2); // an empty preset and what names no preset are left out
    QCOMPARE(metas.at(0).value("id").toString(), QStringLiteral("1a"));
    QCOMPARE(metas.at(0).value("name").toString(), QStringLiteral("Music")); // as a menu draws it
    QCOMPARE(metas.at(0).value("description").toString(), QStringLiteral("Work \u2014 /home/someone/Music"));
    QCOMPARE(metas.at(0).value("gicon").toString(), QStringLiteral("folder"));
    QCOMPARE(metas.at(1).value("name").toString(), QStringLiteral("Downloads"));
}

// Edits the grid under the running service, with no restart between an edit and the search that
// must reflect it.
void TestSearch::gridChangesAreFound()
{
    QCOMPARE(gnomeIds({"notes"}), QStringList{"2c"});
    m_grid.setPresetCaption(2, 2, QStringLiteral("Letters"));
    QCOMPARE(gnomeIds({"letters"}), QStringList{"2c"});
    // The caption stays, so losing the folder alone takes the preset out of the results.
    m_grid.setPresetPath(2, 2, {});
    QCOMPARE(gnomeIds({"letters"}), QStringList{});
}

// A menu of 0 marks an id that must open nothing, which is free for this as menus count from 1.
void TestSearch::activateAndRunOpenThatPreset_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("button");
    QTest::newRow("2c") << "2c" << 2 << 2;
    QTest::newRow("1c, no caption") << "1c" << 1 << 2;
    QTest::newRow("an empty preset") << "10h" << 0 << 0;
    QTest::newRow("a caption without a folder") << "1d" << 0 << 0;
    QTest::newRow("no such preset") << "11a" << 0 << 0;
    QTest::newRow("no button") << "2" << 0 << 0;
}

void TestSearch::activateAndRunOpenThatPreset()
{
    QFETCH(QString, id);
    QFETCH(int, menu);
    QFETCH(int, button);
    // Each request is followed by one for 1a, which opens after what the first
    // asked for: so a request that opens nothing is seen to have opened nothing.
    QList<std::pair<int, int>> wanted;
    // Row 2c wants {2, 2} then {1, 0}; row 1d, with menu 0, wants only {1, 0}.
    if (menu)
        wanted = {{menu, button}};
    wanted.append({1, 0});
    for (const QString& later : {id, QStringLiteral("1a")}) {
        // The term "proj" doesn't match 1a or 1c, yet both must open: the id decides, not the
        // terms.
        const auto answered = m_bus.call<>(Gnome, GnomePath, GnomeInterface, QStringLiteral("ActivateResult"),
                                           {later, QStringList{"proj"}, 0u});
        // Ids that open nothing must still be answered without an error.
        QVERIFY2(!answered.isError(), qPrintable(answered.error().message()));
    }
    // The open comes after the answer, from the event loop.
    QTRY_COMPARE(m_opened.size(), wanted.size());
    QCOMPARE(m_opened, wanted);
    // Emptied so that KRunner's requests below are judged on their own.
    m_opened.clear();
    for (const QString& later : {id, QStringLiteral("1a")})
        QVERIFY(
            !m_bus.call<>(KRunner, KRunnerPath, KRunnerInterface, QStringLiteral("Run"), {later, QString()}).isError());
    QTRY_COMPARE(m_opened.size(), wanted.size());
    QCOMPARE(m_opened, wanted);
    // Opening a preset must not also reach the callback that takes search terms.
    QCOMPARE(m_found, QStringList{});
}

// The terms arrive at the door as one string joined by a space, once, and no preset is opened.
void TestSearch::launchSearchHandsOverTheTerms()
{
    QVERIFY(
        !m_bus
             .call<>(Gnome, GnomePath, GnomeInterface, QStringLiteral("LaunchSearch"), {QStringList{"proj", "not"}, 0u})
             .isError());
    QTRY_COMPARE(m_found, QStringList{"proj not"});
    QCOMPARE(m_opened.size(), 0);
}

// Needs no display: the main function creates a QCoreApplication, whose event loop is enough for
// D-Bus.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
