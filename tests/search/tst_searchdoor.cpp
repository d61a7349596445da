// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop's search asking the program itself, through the door the program
// wires it to: the main window and its requests from outside, a fake desktop,
// a private session bus.
#include "app/remotecommands.h"
#include "app/searchrequests.h"
#include "folderfixture.h"
#include "look/fonts.h"
#include "privatebus.h"
#include "quickopen/quickopenwindow.h"
#include "search/searchservice.h"
#include "shared/shownquickopen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

namespace
{
// The program as main() makes it, with the searches on the bus.
struct Program
{
    // Declared first and so destroyed last: the service goes, then the commands, and only then the
    // fixture whose window and desktop both were built on.
    FolderFixture f;
    std::unique_ptr<RemoteCommands> commands;
    std::unique_ptr<SearchService> search;

    // Writes the settings before f.start(), so that the window comes up with both presets and the
    // wanted visibility. True only if the service reports ready within ten seconds with a first
    // argument of 2 and the window is as visible as asked.
    bool start(bool shown)
    {
        // Menu 2, button index 2 is the preset the calls below name "2c". Both captions match the
        // term "proj", and only this one also matches "not".
        f.put(KeyLayout::presetSection(2), KeyLayout::captionKey(2, 2), QStringLiteral("Project Notes"));
        f.put(KeyLayout::presetSection(2), KeyLayout::pathKey(2, 2), QStringLiteral("/srv/notes"));
        f.put(KeyLayout::presetSection(2), KeyLayout::captionKey(2, 3), QStringLiteral("Project Plans"));
        f.put(KeyLayout::presetSection(2), KeyLayout::pathKey(2, 3), QStringLiteral("/srv/plans"));
        if (!shown)
            f.put(KeyLayout::dataSection(), KeyLayout::formStateKey(), QStringLiteral("1"));
        MainWindowUnderTest& window = f.start();
        commands = std::make_unique<RemoteCommands>(window);
        search = std::make_unique<SearchService>(window.grid(), window.usage(),
                                                 SearchRequests::door(*commands, window, f.desktop));
        // wait() counts only emissions that arrive while it waits, so ready has to come from a
        // later turn of the event loop, not from within start().
        QSignalSpy ready(search.get(), &SearchService::ready);
        search->start();
        // The order of the terms matters: at(0) may be read only once wait() has seen a signal.
        return ready.wait(10000) && ready.at(0).at(0).toInt() == 2 && window.isVisible() == shown;
    }
};
} // namespace

// Plays the desktop's part: each test starts a Program, calls it over the private bus as GNOME or
// KRunner would, and then reads what the fake desktop recorded as opens and messages. Effects are
// polled for with QTRY_ checks, since the reply to a call does not show that the folder has been
// opened or the message shown.
class TestSearchDoor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void activateAndRunOpenThatFolder_data();
    void activateAndRunOpenThatFolder();
    void aFailedOpenIsShownOnce_data();
    void aFailedOpenIsShownOnce();
    void refusedWhileADialogIsOpen_data();
    void refusedWhileADialogIsOpen();
    void launchSearchShowsQuickOpenWithTheTerms();

private:
    // One bus for the whole run, started before the first Program. If it fails to start, Qt Test
    // skips the test functions.
    PrivateBus m_bus;
};

void TestSearchDoor::initTestCase()
{
    Fonts::registerSubstitutions();
    QVERIFY(m_bus.start());
}

// Runs after every row, failed ones too, so that a window one row left showing is not on the
// screen when the next row begins.
void TestSearchDoor::cleanup()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        top->hide();
}

void TestSearchDoor::activateAndRunOpenThatFolder_data()
{
    QTest::addColumn<bool>("krunner");
    QTest::addColumn<bool>("shown");
    QTest::newRow("GNOME, hidden in the tray") << false << false;
    QTest::newRow("GNOME, the window shown") << false << true;
    QTest::newRow("KRunner, hidden in the tray") << true << false;
}

// The same preset through either interface: Run takes a match id and an action id, ActivateResult
// takes a result id, the terms and a timestamp. "2c" must lead to /srv/notes, the path stored for
// menu 2, button index 2.
void TestSearchDoor::activateAndRunOpenThatFolder()
{
    QFETCH(bool, krunner);
    QFETCH(bool, shown);
    Program program;
    QVERIFY(program.start(shown));
    const auto answer = krunner ? m_bus.call<>(KRunner, KRunnerPath, KRunnerInterface, QStringLiteral("Run"),
                                               {QStringLiteral("2c"), QString()})
                                : m_bus.call<>(Gnome, GnomePath, GnomeInterface, QStringLiteral("ActivateResult"),
                                               {QStringLiteral("2c"), QStringList{"proj"}, 0u});
    QVERIFY2(!answer.isError(), qPrintable(answer.error().message()));
    QTRY_COMPARE(program.f.desktop.opens.size(), 1);
    QVERIFY(program.f.desktop.settle());
    QCOMPARE(program.f.desktop.opens.at(0).target, QStringLiteral("/srv/notes"));
    QCOMPARE(program.f.desktop.messages.size(), 0);
    // Nothing comes forward: the folder opens where the search was.
    QCOMPARE(program.f.window->isVisible(), shown);
    QVERIFY(!shownQuickOpen());
}

void TestSearchDoor::aFailedOpenIsShownOnce_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("hidden in the tray") << false;
    QTest::newRow("the window shown") << true; // the window's own box, and no other
}

void TestSearchDoor::aFailedOpenIsShownOnce()
{
    QFETCH(bool, shown);
    Program program;
    QVERIFY(program.start(shown));
    // Set before the call, so that the open the call leads to is the one that fails.
    program.f.desktop.nextResult = OpenResult::NotFound;
    QVERIFY(!m_bus
                 .call<>(Gnome, GnomePath, GnomeInterface, QStringLiteral("ActivateResult"),
                         {QStringLiteral("2c"), QStringList{"proj"}, 0u})
                 .isError());
    QTRY_COMPARE(program.f.desktop.messages.size(), 1);
    QVERIFY(program.f.desktop.settle());
    QTest::qWait(50); // a second box would be asked for in the turns just after the first
    QCOMPARE(program.f.desktop.messages.size(), 1);
    QCOMPARE(program.f.desktop.messages.at(0).text, QStringLiteral("Error executing command."));
}

void TestSearchDoor::refusedWhileADialogIsOpen_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("ActivateResult") << "ActivateResult";
    QTest::newRow("Run") << "Run";
    QTest::newRow("LaunchSearch") << "LaunchSearch";
}

void TestSearchDoor::refusedWhileADialogIsOpen()
{
    QFETCH(QString, method);
    Program program;
    QVERIFY(program.start(true));
    QDialog dialog(program.f.window.get());
    // Set before show(), because Qt does not apply a change of modality to a window already
    // showing.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QApplication::activeModalWidget() == &dialog);

    QDBusPendingReply<> answer;
    if (method == QLatin1String("Run"))
        answer = m_bus.call<>(KRunner, KRunnerPath, KRunnerInterface, method, {QStringLiteral("2c"), QString()});
    else if (method == QLatin1String("LaunchSearch"))
        answer = m_bus.call<>(Gnome, GnomePath, GnomeInterface, method, {QStringList{"proj"}, 0u});
    else
        answer =
            m_bus.call<>(Gnome, GnomePath, GnomeInterface, method, {QStringLiteral("2c"), QStringList{"proj"}, 0u});
    // A refusal is no D-Bus error: the call is answered normally, and the person learns of it from
    // the message on the desktop.
    QVERIFY2(!answer.isError(), qPrintable(answer.error().message()));
    // The person is told, over the dialog, and the dialog stays as it was.
    QTRY_COMPARE(program.f.desktop.messages.size(), 1);
    QCOMPARE(program.f.desktop.messages.at(0).text, RemoteCommands::busyMessage());
    // The message belongs to the dialog, not to the main window the dialog blocks.
    QCOMPARE(program.f.desktop.messages.at(0).owner.data(), &dialog);
    QVERIFY(program.f.desktop.opens.isEmpty());
    QVERIFY(!shownQuickOpen());
    QVERIFY(dialog.isVisible());
}

// The terms arrive as a list and are joined with a space in the search box. Both presets match
// "proj", but "not" leaves one row. The main window stays hidden and no folder is opened.
void TestSearchDoor::launchSearchShowsQuickOpenWithTheTerms()
{
    Program program;
    QVERIFY(program.start(false));
    QVERIFY(
        !m_bus
             .call<>(Gnome, GnomePath, GnomeInterface, QStringLiteral("LaunchSearch"), {QStringList{"proj", "not"}, 0u})
             .isError());
    QTRY_VERIFY(shownQuickOpen());
    QuickOpenWindow* window = shownQuickOpen();
    QCOMPARE(window->searchBox()->text(), QStringLiteral("proj not"));
    QCOMPARE(window->list()->model()->rowCount(), 1); // Project Notes, not Project Plans
    QVERIFY(!program.f.window->isVisible());
    QVERIFY(program.f.desktop.opens.isEmpty());
}

// Makes a QApplication, which the windows and dialogs here need.
QTEST_MAIN(TestSearchDoor)
#include "tst_searchdoor.moc"
