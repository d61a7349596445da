// SPDX-License-Identifier: GPL-3.0-or-later
#include "folderfixture.h"
#include "look/fonts.h"
#include "quickopen/quickopenwindow.h"
#include "shared/postedsofar.h"
#include "shared/recordingdesktop.h"
#include "shared/stall.h"
#include "shared/systemmouse.h"
#include "shared/whenopen.h"
#include "widgets/presetbutton.h"
#include "windowchecks.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

class TestMainWindowPresets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void leftReleaseOpensStoredPath_data();
    void leftReleaseOpensStoredPath();
    void presetOnADeadMountCostsNothingButItsClick();
    void openFromOutsideIsGivenUpWithItsAsker();
    void everyWayInOpensThroughOneDoor_data();
    void everyWayInOpensThroughOneDoor();
    void identicalRequestsAreOneLookAndOneOpen();
    void failuresWhileABoxIsUpAreToldInIt();
    void onlyLeftAndRightReleasesAct();
    void rightReleaseOpensDialogForThatPreset_data();
    void rightReleaseOpensDialogForThatPreset();
    void presetActsOnAReleaseOverItself_data();
    void presetActsOnAReleaseOverItself();
    void screenReadersPressOpensLikeALeftRelease();
};

void TestMainWindowPresets::initTestCase() { Fonts::registerSubstitutions(); }

void TestMainWindowPresets::cleanup()
{
    while (QWidget* modal = QApplication::activeModalWidget())
        modal->close();
}

void TestMainWindowPresets::leftReleaseOpensStoredPath_data()
{
    // Which results are failures is FolderOpen's rule, tested with FolderOpen
    // itself; here one of each shows that the button goes through it.
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("fails") << OpenResult::NotFound << true;
    QTest::newRow("starts") << OpenResult::Opened << false;
}

void TestMainWindowPresets::leftReleaseOpensStoredPath()
{
    QFETCH(OpenResult, result);
    QFETCH(bool, message);
    FolderFixture f;
    f.put(KeyLayout::presetSection(10), KeyLayout::pathKey(10, 7), QStringLiteral(" /srv/a b "));
    MainWindowUnderTest& w = f.start();
    w.selectPage(10);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    f.desktop.nextResult = result;

    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command10h")), Qt::LeftButton);
    QVERIFY(f.desktop.settle());
    QCOMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].owner.data(), &w);
    QCOMPARE(f.desktop.opens[0].target, QStringLiteral(" /srv/a b "));
    QCOMPARE(f.desktop.messages.size(), message ? 1 : 0);
    if (message)
        QCOMPARE(f.desktop.messages[0].text, QStringLiteral("Error executing command."));
    QVERIFY(f.store.saves.isEmpty());
}

void TestMainWindowPresets::onlyLeftAndRightReleasesAct()
{
    FolderFixture f;
    f.put(KeyLayout::presetSection(1), KeyLayout::captionKey(1, 0), QStringLiteral("&Music"));
    f.put(KeyLayout::presetSection(1), KeyLayout::pathKey(1, 0), QStringLiteral("/home"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PresetButton* button = f.find<PresetButton>(QStringLiteral("Command1a"));
    auto dialog = whenModal([](QDialog*) {});

    QTest::mouseClick(button, Qt::MiddleButton);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    QTest::keyClick(&w, Qt::Key_M, Qt::AltModifier); // its access key
    // An access key that was taken holds its button down, and clicks it as it
    // comes up again; what the other keys do, they do at once or in a later turn.
    QVERIFY(QTest::qWaitFor([button] { return !button->isDown(); }));
    QVERIFY(postedSoFarHaveRun());
    QVERIFY(f.desktop.opens.isEmpty());
    QVERIFY(!dialog->seen);

    // An empty caption is still a working button.
    QTest::mouseClick(f.find<PresetButton>(QStringLiteral("Command1c")), Qt::LeftButton);
    QCOMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].target, QString());
}

// Preset 1a's folder is on a mount that does not answer, 1b's on a healthy disk.
struct DeadMountFixture
{
    DeadMountFixture()
    {
        const QString root = QDir(tmp.path()).canonicalPath();
        QDir(root).mkdir(QStringLiteral("dead"));
        QDir(root).mkdir(QStringLiteral("healthy"));
        dead = root + QStringLiteral("/dead");
        healthy = root + QStringLiteral("/healthy");
        stall.emplace(QFile::encodeName(dead));
        desktop.diskInUse = stall->disk();
        window = std::make_unique<MainWindowUnderTest>(config.store, desktop);
        window->start();
        window->grid().setPresetPath(1, 0, dead);
        window->grid().setPresetPath(1, 1, healthy);
    }
    ~DeadMountFixture()
    {
        stall.reset(); // the mount comes back; its threads end
        if (!QTest::qWaitFor([] { return DiskJob::running() == 0; }, 5000))
            qWarning("a job on the released mount did not end");
    }
    // Waits until the mount's answer, once released, has been delivered.
    void releaseMount()
    {
        stall->release();
        if (!jobsAnswered())
            qWarning("a job on the released mount did not end");
    }
    void click(const char* name) { QTest::mouseClick(window->findChild<PresetButton*>(name), Qt::LeftButton); }

    QTemporaryDir tmp;
    QString dead, healthy;
    std::optional<Stall> stall;
    TempConfig config;
    RecordingDesktop desktop;
    std::unique_ptr<MainWindowUnderTest> window;
};

void TestMainWindowPresets::presetOnADeadMountCostsNothingButItsClick()
{
    QTRY_COMPARE(DiskJob::running(), 0);
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    for (int click = 0; click < 100; ++click)
        f.click("Command1a");
    QTRY_COMPARE(f.stall->held(), 1); // one job, however often it is asked
    QCOMPARE(DiskJob::running(), 1);
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);

    // Input does not wait for the dead mount: the next preset opens at once, and
    // gives up the one before.
    f.click("Command1b");
    QTRY_COMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.healthy)});
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);

    // Escape gives up a pending open too.
    f.click("Command1a");
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(DiskJob::running(), 1);

    // When the mount answers at last, nothing that was given up opens, and no
    // error is shown for a folder that merely took its time.
    f.releaseMount();
    QCOMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.healthy)});
    QVERIFY(f.desktop.messages.isEmpty());
}

void TestMainWindowPresets::openFromOutsideIsGivenUpWithItsAsker()
{
    DeadMountFixture f;
    QList<bool> answers;
    const auto told = [&](FolderOpen::Outcome outcome) { answers << (outcome == FolderOpen::Outcome::Opened); };
    auto asker = std::make_unique<QObject>();
    f.window->openPresetFromOutside(1, 0, asker.get(), told);
    auto patient = std::make_unique<QObject>();
    f.window->openPresetFromOutside(1, 0, patient.get(), told);
    QTRY_COMPARE(f.stall->held(), 1);
    // Meanwhile a healthy preset opens from outside as from the window.
    QObject another;
    f.window->openPresetFromOutside(1, 1, &another, told);
    QTRY_COMPARE(answers, QList<bool>{true});
    asker.reset(); // its launch gave up
    f.releaseMount();
    // Only the asker still there gets the folder opened.
    QCOMPARE(answers, (QList<bool>{true, true}));
    QCOMPARE(f.desktop.urls, (QList<QUrl>{QUrl::fromLocalFile(f.healthy), QUrl::fromLocalFile(f.dead)}));
}

void TestMainWindowPresets::everyWayInOpensThroughOneDoor_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"button", "quick open", "tray menu", "outside"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// Whoever asks, a preset on a dead mount is pending with a busy cursor and is
// answered when the mount is: here with the one error text, as 1c's folder
// turns out not to be there.
void TestMainWindowPresets::everyWayInOpensThroughOneDoor()
{
    QFETCH(QString, way);
    DeadMountFixture f;
    f.window->grid().setPresetPath(1, 2, f.dead + QStringLiteral("/gone"));
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QWidget* busy = f.window.get(); // where the cursor shows that it is pending
    QObject launch;
    std::optional<FolderOpen::Outcome> told;
    if (way == QLatin1String("button")) {
        f.click("Command1c");
    } else if (way == QLatin1String("quick open")) {
        f.window->showQuickOpen();
        QuickOpenWindow* quick = f.window->findChild<QuickOpenWindow*>();
        for (QWidget* top : QApplication::topLevelWidgets())
            quick = quick ? quick : qobject_cast<QuickOpenWindow*>(top);
        QVERIFY(quick);
        Q_EMIT quick->chosen(1, 2);
    } else if (way == QLatin1String("tray menu")) {
        f.window->hide(); // the tray menu is there for a window that is not
        auto popup = whenPopup([&busy](QMenu* menu) {
            busy = menu->parentWidget();
            menu->findChild<QAction*>(QStringLiteral("mnuButton1c"))->trigger();
            menu->close();
        });
        Q_EMIT f.window->findChild<QSystemTrayIcon*>()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(popup->seen);
    } else {
        f.window->openPresetFromOutside(1, 2, &launch, [&](FolderOpen::Outcome outcome) { told = outcome; });
    }
    QTRY_COMPARE(f.stall->held(), 1);
    QTRY_COMPARE(busy->cursor().shape(), Qt::BusyCursor);
    QVERIFY(f.desktop.messages.isEmpty());

    f.releaseMount();
    QTRY_COMPARE(f.desktop.messages, QStringList{QStringLiteral("Error executing command.")});
    QCOMPARE(busy->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.desktop.urls.isEmpty());
    if (way == QLatin1String("outside"))
        QCOMPARE(told, std::optional(FolderOpen::Outcome::Failed));
}

// 70 launches asking for 1a while its mount does not answer, and the window's
// own click on it: one disk job, one open by the shell, counted once,
// and every launch gets the answer.
void TestMainWindowPresets::identicalRequestsAreOneLookAndOneOpen()
{
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    std::vector<std::unique_ptr<QObject>> launches;
    int opened = 0;
    for (int n = 0; n < 70; ++n) {
        launches.push_back(std::make_unique<QObject>());
        f.window->openPresetFromOutside(1, 0, launches.back().get(), [&](FolderOpen::Outcome outcome) {
            opened += outcome == FolderOpen::Outcome::Opened;
        });
    }
    f.click("Command1a");
    QTRY_COMPARE(f.stall->held(), 1);
    QTRY_COMPARE(f.window->cursor().shape(), Qt::BusyCursor);
    // A quarter of a second later still one job is held up at the dead mount:
    // no other asker made one of its own. (The jobs of the usage history may
    // run meanwhile, so the number of jobs running says nothing here.)
    QCOMPARE(f.stall->held(), 1);

    f.releaseMount();
    QCOMPARE(opened, 70);
    QCOMPARE(f.desktop.urls, QList<QUrl>{QUrl::fromLocalFile(f.dead)});
    const UsageHistory::Entry* counted = f.window->usage().history().find(f.dead);
    QVERIFY(counted);
    QCOMPARE(counted->opens, 1);
    QCOMPARE(f.window->cursor().shape(), Qt::ArrowCursor);
}

// 30 launches whose presets turn out to have no folder there, answered while
// the window is on the screen: one box, which says how many, and no loop of
// its own for any of them.
void TestMainWindowPresets::failuresWhileABoxIsUpAreToldInIt()
{
    DeadMountFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    std::vector<std::unique_ptr<QObject>> launches;
    int failed = 0;
    for (int n = 0; n < 30; ++n) {
        const int menu = 2 + n / Preset::ButtonCount, button = n % Preset::ButtonCount;
        f.window->grid().setPresetPath(menu, button, f.dead + QStringLiteral("/gone %1").arg(n));
        launches.push_back(std::make_unique<QObject>());
        f.window->openPresetFromOutside(menu, button, launches.back().get(), [&](FolderOpen::Outcome outcome) {
            failed += outcome == FolderOpen::Outcome::Failed;
        });
    }
    QTRY_COMPARE(f.stall->held(), 30);
    f.releaseMount();
    QTRY_COMPARE(failed, 30);
    QCOMPARE(f.desktop.messages,
             QStringList{QStringLiteral("Error executing command. (30 folders could not be opened)")});

    // Once it is dismissed, the next failure has a box of its own, which says
    // what it always says.
    for (const std::function<void()>& dismissed : std::exchange(f.desktop.shown, {}))
        dismissed();
    f.click("Command2a");
    QTRY_COMPARE(f.desktop.messages.size(), 2);
    QCOMPARE(f.desktop.messages[1], QStringLiteral("Error executing command."));
}

void TestMainWindowPresets::rightReleaseOpensDialogForThatPreset_data()
{
    QTest::addColumn<QString>("way");
    for (const char* way : {"right release", "Menu key", "Shift+F10", "screen reader's ShowMenu"})
        QTest::newRow(way) << QString::fromLatin1(way);
}

// The folder preset dialog of a preset, with the mouse, the keyboard or a
// screen reader alike.
void TestMainWindowPresets::rightReleaseOpensDialogForThatPreset()
{
    QFETCH(QString, way);
    FolderFixture f;
    MainWindowUnderTest& w = f.start();
    w.selectPage(9);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString name;
    QStringList okButtons;
    auto dialog = whenModal([&](QDialog* d) {
        name = d->objectName();
        okButtons = visibleNames(d, QStringLiteral("CmdName"));
    });
    auto* button = f.find<PresetButton>(QStringLiteral("Command9b"));
    button->setFocus();
    if (way == QLatin1String("right release")) {
        QTest::mouseClick(button, Qt::RightButton);
    } else if (way == QLatin1String("Menu key")) {
        // As the system delivers it: a context menu event of the keyboard, then
        // the key itself, which opens nothing a second time.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, button->rect().center(),
                                  button->mapToGlobal(button->rect().center()));
        QApplication::sendEvent(button, &menuKey);
        QVERIFY(dialog->seen);
        auto again = whenModal([](QDialog*) {});
        QTest::keyClick(button, Qt::Key_Menu);
        QVERIFY(postedSoFarHaveRun());
        QVERIFY(!again->seen);
    } else if (way == QLatin1String("Shift+F10")) {
        QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
        actions->doAction(QAccessibleActionInterface::showMenuAction());
    }
    QTRY_VERIFY(dialog->seen);
    QCOMPARE(name, QStringLiteral("FrmDirSelect2"));
    QCOMPARE(okButtons, QStringList{QStringLiteral("CmdName2i")});
    QVERIFY(f.desktop.opens.isEmpty());
    QVERIFY(f.store.saves.isEmpty()); // cancelled
}

void TestMainWindowPresets::presetActsOnAReleaseOverItself_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("acts");
    for (const auto& [button, name] : {std::pair{Qt::LeftButton, "left"}, {Qt::RightButton, "right"}}) {
        QTest::addRow("%s click", name) << button << QStringLiteral("click") << 1;
        QTest::addRow("%s, released on the next preset", name) << button << QStringLiteral("next preset") << 0;
        QTest::addRow("%s, released outside the window", name) << button << QStringLiteral("outside") << 0;
    }
    QTest::newRow("left double click") << Qt::LeftButton << QStringLiteral("double click") << 1;
}

// As with every push button, a press on a preset that ends elsewhere does nothing.
void TestMainWindowPresets::presetActsOnAReleaseOverItself()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, gesture);
    QFETCH(int, acts);
    FolderFixture f;
    f.put(QStringLiteral("Menu 01"), QStringLiteral("Button1a Path"), QStringLiteral("/srv/one a"));
    f.put(QStringLiteral("Menu 01"), QStringLiteral("Button1b Path"), QStringLiteral("/srv/one b"));
    MainWindowUnderTest& w = f.start();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PresetButton* here = f.find<PresetButton>(QStringLiteral("Command1a"));
    PresetButton* next = f.find<PresetButton>(QStringLiteral("Command1b"));
    int dialogs = 0;
    QTimer watch; // cancels every dialog that a release opens
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    watch.start(5);

    const QPoint centre = here->rect().center();
    if (gesture == QLatin1String("click") || gesture == QLatin1String("double click")) {
        systemMouse(gesture == QLatin1String("click") ? QTest::MouseClick : QTest::MouseDClick, here, button, centre);
    } else {
        const QPoint to = gesture == QLatin1String("next preset")
                              ? here->mapFromGlobal(next->mapToGlobal(next->rect().center()))
                              : QPoint(w.width() + 40, centre.y());
        systemMouse(QTest::MousePress, here, button, centre);
        systemMouse(QTest::MouseMove, here, button, to);
        systemMouse(QTest::MouseRelease, here, button, to);
    }
    // Each event is handled before systemMouse returns, and a dialog that a release
    // opens runs (and is cancelled by the watch) inside it; what a release left
    // for a later turn has run once the calls posted so far have.
    QVERIFY(postedSoFarHaveRun());

    const int opens = int(f.desktop.opens.size());
    QCOMPARE(button == Qt::LeftButton ? opens : dialogs, acts);
    QCOMPARE(button == Qt::LeftButton ? dialogs : opens, 0);
    if (opens)
        QCOMPARE(f.desktop.opens[0].target, QStringLiteral("/srv/one a"));
}

// The press a screen reader asks for opens the folder, as a left release does;
// a mouse release still opens it once.
void TestMainWindowPresets::screenReadersPressOpensLikeALeftRelease()
{
    FolderFixture f;
    f.put(KeyLayout::presetSection(3), KeyLayout::pathKey(3, 1), QStringLiteral("/srv/music"));
    MainWindowUnderTest& w = f.start();
    w.selectPage(3);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* button = f.find<PresetButton>(QStringLiteral("Command3b"));
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(button)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(f.desktop.opens.size(), 1);
    QCOMPARE(f.desktop.opens[0].owner.data(), &w);
    QCOMPARE(f.desktop.opens[0].target, QStringLiteral("/srv/music"));

    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(f.desktop.opens.size(), 2);
    // A second click, made the way a screen reader's press is, would hold the
    // button down until it came.
    QVERIFY(QTest::qWaitFor([button] { return !button->isDown(); }));
    QVERIFY(postedSoFarHaveRun());
    QCOMPARE(f.desktop.opens.size(), 2);
}

QTEST_MAIN(TestMainWindowPresets)
#include "tst_mainwindow_presets.moc"
