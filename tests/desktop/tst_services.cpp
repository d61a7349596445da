// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"
#include "desktop/qtdesktop.h"
#include "filesystem/localpath.h"
#include "shared/fakedesktop.h"
#include "shared/recordingdesktop.h"
#include "shared/stall.h"
#include "shared/whenopen.h"
#include "system/background.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineF>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <sys/stat.h>

class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openedAloneIsSuccess_data();
    void openedAloneIsSuccess();
    void shellOpenResolvesTargets_data();
    void shellOpenResolvesTargets();
    void launcherThatCannotStartFails();
    void folderPresetOpensFoldersOnly_data();
    void folderPresetOpensFoldersOnly();
    void folderNameThatIsNotUtf8ReachesTheOpenerAsItIs();
    void slowFolderOpensWhenItAnswers();
    void laterOpenGivesUpThePendingOne();
    void messageBox_data();
    void messageBox();
};

namespace
{
// What the folder open answers, once its disk has answered; nothing if it never does.
std::optional<OpenResult> folderOpenResult(Desktop& desktop, const QString& path)
{
    // Declared before the ticket, so it is destroyed after it: the callback writes into this local
    // by reference, and the ticket is held for the whole wait.
    std::optional<OpenResult> result;
    const Background::Ticket ticket =
        desktop.shellOpenFolder(nullptr, path, [&](OpenResult answer) { result = answer; });
    // qWaitFor runs the event loop, which lets the answer be delivered. After 5 seconds without
    // one the result is empty, so a caller comparing with std::optional(...) sees a mismatch
    // instead of a hang.
    return QTest::qWaitFor([&] { return result.has_value(); }, 5000) ? result : std::nullopt;
}

// Waits until the open has settled and its message box, if any, has been asked for.
bool settle(FolderOpen& open)
{
    // Kept in a variable because the posted events still have to be delivered before returning;
    // the caller learns from it whether the 5 seconds ran out.
    const bool settled = QTest::qWaitFor([&] { return open.pending() == 0; }, 5000);
    // Delivers at once what is queued for this object, so that a message box asked for through a
    // posted event is already recorded when the caller counts messages.
    QCoreApplication::sendPostedEvents(&open);
    return settled;
}
} // namespace

void TestServices::initTestCase() {}

// Whatever kept the folder from opening, the open failed and says so; only an
// open the desktop took is a success.
void TestServices::openedAloneIsSuccess_data()
{
    // Column names and types must match the QFETCH lines of the test function, or the fetch fails
    // at run time.
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("opened") << OpenResult::Opened << false;
    QTest::newRow("not found") << OpenResult::NotFound << true;
    QTest::newRow("the opener would not take it") << OpenResult::OpenerFailed << true;
}

void TestServices::openedAloneIsSuccess()
{
    QFETCH(OpenResult, result);
    QFETCH(bool, message);
    FakeDesktop desktop;
    // Has to be set before the open, which takes its answer from here.
    desktop.nextResult = result;
    QWidget owner;
    FolderOpen open(desktop, &owner);
    // Starts empty, so a callback that never runs fails the comparison below instead of passing as
    // some default outcome.
    std::optional<FolderOpen::Outcome> outcome;
    // The spaces at both ends are deliberate: the path must reach the desktop untrimmed, as the
    // check of the target shows.
    open.open(&owner, QStringLiteral(" /path as held "), [&](FolderOpen::Outcome told) { outcome = told; });
    QVERIFY(settle(open));
    QCOMPARE(desktop.opens.size(), 1);
    QCOMPARE(desktop.opens[0].owner.data(), &owner);
    QCOMPARE(desktop.opens[0].target, QStringLiteral(" /path as held "));
    QCOMPARE(outcome, std::optional(message ? FolderOpen::Outcome::Failed : FolderOpen::Outcome::Opened));
    QCOMPARE(desktop.messages.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(desktop.messages[0].text, QStringLiteral("Error executing command."));
        QCOMPARE(desktop.messages[0].owner.data(), &owner);
    }
}

void TestServices::shellOpenResolvesTargets_data()
{
    QTest::addColumn<QString>("name");   // folder made in a temporary folder; empty: none
    QTest::addColumn<QString>("target"); // what is asked for ("@" stands for the temporary folder)
    QTest::addColumn<OpenResult>("result");
    QTest::addColumn<QString>("opened"); // the URL handed to the opener ("@" likewise)

    QTest::newRow("empty") << QString() << QString() << OpenResult::NotFound << QString();
    QTest::newRow("missing") << QString() << QStringLiteral("@/nothing here") << OpenResult::NotFound << QString();
    QTest::newRow("folder") << QStringLiteral("Music") << QStringLiteral("@/Music") << OpenResult::Opened
                            << QStringLiteral("file://@/Music");
    QTest::newRow("looks like an option")
        << QStringLiteral("-x") << QStringLiteral("@/-x") << OpenResult::Opened << QStringLiteral("file://@/-x");
    // The target has no folder in front, so it resolves against the current folder, which the test
    // sets to the temporary one: "--help" is expected as "@/--help".
    QTest::newRow("relative option-like name") << QStringLiteral("--help") << QStringLiteral("--help")
                                               << OpenResult::Opened << QStringLiteral("file://@/--help");
    QTest::newRow("shell characters") << QStringLiteral("a b'\"$HOME;ls`x`") << QStringLiteral("@/a b'\"$HOME;ls`x`")
                                      << OpenResult::Opened << QStringLiteral("file://@/a b'\"$HOME;ls`x`");
    QTest::newRow("non-Latin") << QStringLiteral("Музыка 音楽") << QStringLiteral("@/Музыка 音楽") << OpenResult::Opened
                               << QStringLiteral("file://@/Музыка 音楽");
    QTest::newRow("web address") << QString() << QStringLiteral("https://example.org/a?b=c") << OpenResult::Opened
                                 << QStringLiteral("https://example.org/a?b=c");
    // Only an https target is sent to shellOpen by the test. This one is looked up as a relative
    // folder name, and as no such folder is made, the answer is NotFound and no URL goes out.
    QTest::newRow("other scheme is a path")
        << QString() << QStringLiteral("javascript:alert(1)") << OpenResult::NotFound << QString();
}

void TestServices::shellOpenResolvesTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(OpenResult, result);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    // Symbolic links are resolved here because a relative target is made absolute from the current
    // folder, which the system reports without links; otherwise the expected URL could differ from
    // the real one.
    const QString root = QDir(dir.path()).canonicalPath();
    if (!name.isEmpty())
        QVERIFY(QDir(root).mkdir(name));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(root); // relative targets resolve against the current folder
    QList<QUrl> urls;
    // Stands in for the real opener: it notes the URL and returns true, meaning that it was taken.
    QtDesktop desktop([&](const QUrl& url) {
        urls.append(url);
        return true;
    });
    // An address goes to the opener as it is; anything else is a folder, asked of its disk first.
    target.replace(QLatin1Char('@'), root);
    const bool address = target.startsWith(QLatin1String("https:"));
    // shellOpen answers directly, and its result converts to an optional; a folder's answer has to
    // be waited for.
    const std::optional<OpenResult> got = address ? desktop.shellOpen(target) : folderOpenResult(desktop, target);
    // The current folder belongs to the whole process. It is restored before the checks, because a
    // failing QCOMPARE returns at once and would leave later tests inside a deleted folder.
    QDir::setCurrent(previous);
    QCOMPARE(got, std::optional(result));
    if (opened.isEmpty()) {
        QVERIFY(urls.isEmpty());
    } else {
        QCOMPARE(urls.size(), 1);
        const QUrl expected = opened.startsWith(QStringLiteral("file://"))
                                  ? QUrl::fromLocalFile(opened.mid(7).replace(QLatin1Char('@'), root))
                                  : QUrl(opened);
        QCOMPARE(urls[0], expected);
        if (urls[0].isLocalFile())
            QVERIFY(QDir(urls[0].toLocalFile()).exists());
    }
}

void TestServices::launcherThatCannotStartFails()
{
    QtDesktop desktop([](const QUrl&) { return false; });
    QCOMPARE(desktop.shellOpen(QStringLiteral("https://example.org/")), OpenResult::OpenerFailed);
    // The temporary folder exists, so the disk check passes and the failure can come only from the
    // opener; a missing folder would give NotFound.
    QCOMPARE(folderOpenResult(desktop, QDir::tempPath()), std::optional(OpenResult::OpenerFailed));
}

void TestServices::folderPresetOpensFoldersOnly_data()
{
    QTest::addColumn<QString>("target"); // "@" stands for a temporary folder holding what the rows name
    QTest::addColumn<bool>("opened");

    QTest::newRow("folder") << QStringLiteral("@/Music") << true;
    QTest::newRow("symbolic link to a folder") << QStringLiteral("@/to Music") << true;
    // A folder whose name ends like a launcher's still opens: what the path is decides, not what
    // it is called.
    QTest::newRow("folder named like a launcher") << QStringLiteral("@/odd.desktop") << true;
    QTest::newRow("file") << QStringLiteral("@/notes.txt") << false;
    QTest::newRow("launcher entry") << QStringLiteral("@/run.desktop") << false;
    QTest::newRow("symbolic link to a launcher") << QStringLiteral("@/to run") << false;
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a check
    // that did so could not settle.
    QTest::newRow("FIFO") << QStringLiteral("@/fifo") << false;
    QTest::newRow("device") << QStringLiteral("/dev/null") << false;
    QTest::newRow("missing") << QStringLiteral("@/nothing here") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("web address") << QStringLiteral("https://example.org/") << false;
    QTest::newRow("mail address") << QStringLiteral("mailto:someone@example.org") << false;
    // Fails however it is read: as a path it names nothing, and as a URL it leads to a file, not a
    // folder.
    QTest::newRow("file URL of a launcher") << QStringLiteral("file://@/run.desktop") << false;
}

void TestServices::folderPresetOpensFoldersOnly()
{
    QFETCH(QString, target);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    QDir here(root);
    QVERIFY(here.mkdir(QStringLiteral("Music")) && here.mkdir(QStringLiteral("odd.desktop")));
    QFile launcher(here.filePath(QStringLiteral("run.desktop")));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    // A complete launcher entry that would create the file "ran" if it were executed, so the rows
    // that point at it deal with something a desktop could really start.
    launcher.write("[Desktop Entry]\nType=Application\nName=x\nExec=touch " + here.filePath("ran").toUtf8() + "\n");
    launcher.close();
    QFile notes(here.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    // The first argument is what exists already, the second the name of the new link.
    QVERIFY(QFile::link(here.filePath(QStringLiteral("Music")), here.filePath(QStringLiteral("to Music"))));
    QVERIFY(QFile::link(here.filePath(QStringLiteral("run.desktop")), here.filePath(QStringLiteral("to run"))));
    QCOMPARE(::mkfifo(QFile::encodeName(here.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);

    RecordingDesktop desktop;
    QWidget owner;
    const QString path = target.replace(QLatin1Char('@'), root);
    FolderOpen open(desktop, &owner);
    open.open(&owner, path);
    QVERIFY(settle(open));
    if (opened) {
        // For a link the expected URL is that of the link itself, not of the folder it leads to.
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(desktop.messages.isEmpty());
    } else {
        QCOMPARE(desktop.urls, QList<QUrl>{});
        QCOMPARE(desktop.messages, QStringList{QStringLiteral("Error executing command.")});
    }
}

void TestServices::folderNameThatIsNotUtf8ReachesTheOpenerAsItIs()
{
    QTemporaryDir dir;
    // Neither byte is valid UTF-8 here: E9 would need two continuation bytes after it, and FF
    // never occurs. The folder is made with the plain system call, so that no conversion through
    // QString touches the name.
    const QByteArray folder = QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/caf\xe9 \xff";
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    RecordingDesktop desktop;
    QCOMPARE(folderOpenResult(desktop, LocalPath::decode(folder)), std::optional(OpenResult::Opened));
    QCOMPARE(desktop.urls.size(), 1);
    // Compared as bytes: undoing the percent-encoding turns %E9 back into the single byte E9, so
    // any replacement character put in on the way would show.
    QCOMPARE(QByteArray::fromPercentEncoding(desktop.urls[0].toEncoded()), "file://" + folder);
}

void TestServices::slowFolderOpensWhenItAnswers()
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    Stall stall(QFile::encodeName(folder)); // a disk spinning up
    RecordingDesktop desktop;
    // Set before the open, so that the question about the folder runs into the stall.
    desktop.diskInUse = stall.disk();
    QWidget owner;
    FolderOpen open(desktop, &owner);
    open.open(&owner, folder);
    // Waits until the question is really stuck; without this, the checks that nothing has happened
    // could pass because nothing had begun.
    QTRY_COMPARE(stall.held(), 1);
    // Pending, for longer than any time limit the program once had: nothing has
    // failed, and after a short moment the owner shows that it is busy.
    QTRY_COMPARE(owner.cursor().shape(), Qt::BusyCursor);
    QTest::qWait(2500); // longer than the 2 s the open was once allowed
    QVERIFY(open.isPending(&owner));
    QVERIFY(desktop.messages.isEmpty());
    QVERIFY(desktop.urls.isEmpty());

    stall.release();
    QVERIFY(settle(open));
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
    QVERIFY(desktop.messages.isEmpty());
    QCOMPARE(owner.cursor().shape(), Qt::ArrowCursor);
}

void TestServices::laterOpenGivesUpThePendingOne()
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    QVERIFY(QDir(root).mkdir(QStringLiteral("dead")) && QDir(root).mkdir(QStringLiteral("healthy")));
    const QString dead = root + QStringLiteral("/dead"), healthy = root + QStringLiteral("/healthy");
    // Only this folder is held up; its neighbour answers normally.
    Stall stall(QFile::encodeName(dead));
    RecordingDesktop desktop;
    desktop.diskInUse = stall.disk();
    QWidget owner;
    FolderOpen open(desktop, &owner);

    open.open(&owner, dead);
    QTRY_COMPARE(stall.held(), 1);
    open.giveUp(&owner); // Escape
    // Giving up takes effect at once, although the disk has still not answered.
    QVERIFY(!open.isPending(&owner));
    open.open(&owner, dead);
    // Replaces the pending open without a giveUp in between, which is the second way an open can
    // be dropped.
    open.open(&owner, healthy); // a later click
    // Settles while the dead folder is still held: opens that were given up or replaced no longer
    // count as pending.
    QVERIFY(settle(open));
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(healthy)});

    // The dead disk's answer, when it comes at last, opens nothing.
    stall.release();
    // The checks below mean something only once the late answer has been dealt with; straight
    // after the release they could pass merely by being early.
    QVERIFY(jobsAnswered());
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(healthy)});
    QVERIFY(desktop.messages.isEmpty());
}

void TestServices::messageBox_data()
{
    QTest::addColumn<bool>("ownerShown");
    QTest::addColumn<bool>("waits"); // messageBox, or showMessage
    QTest::newRow("shown owner") << true << true;
    QTest::newRow("owner never shown (the tray menu's window)") << false << true;
    QTest::newRow("shown owner, not waited for") << true << false;
    QTest::newRow("hidden owner, not waited for") << false << false;
}

void TestServices::messageBox()
{
    QFETCH(bool, ownerShown);
    QFETCH(bool, waits);
    QWidget owner;
    if (ownerShown) {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    QWidget* inside = new QWidget(&owner); // a box asked for by a control is its window's
    // A copy of what the box looked like, since the box is gone by the time of the checks. The
    // initial icon and modality differ from the expected ones, so values never filled in cannot
    // pass.
    struct Seen
    {
        bool found = false;
        QWidget* parent = nullptr;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Warning;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
        QPoint centre;
    } seen;
    const auto look = [&](QMessageBox* box) {
        // Filled by position, so the order must follow the fields of Seen.
        seen = {true,        box->parentWidget(),    box->windowTitle(),    box->text(),
                box->icon(), box->standardButtons(), box->windowModality(), box->geometry().center()};
    };
    QtDesktop desktop([](const QUrl&) { return true; });
    if (waits) {
        // Arranged before messageBox, which returns only once the box is dismissed: the lambda
        // copies what it sees and then clicks Ok, which lets the call below come back.
        const auto opened = whenModal([&](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                look(box);
                box->button(QMessageBox::Ok)->click();
            }
        });
        desktop.messageBox(inside, QStringLiteral("Error executing command."));
    } else {
        // A counter rather than a flag, so that a second call for the same dismissal would be
        // noticed.
        int dismissed = 0;
        const Desktop::Retext retext =
            desktop.showMessage(inside, QStringLiteral("Error"), [&dismissed] { ++dismissed; });
        // Up, and nothing waited for it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->isVisible());
        // Taken before the text changes, because a longer text can resize the box and move its
        // centre; this value then replaces the one that look stores.
        const QPoint placed = box->geometry().center();
        retext(QStringLiteral("Error executing command."));
        look(box);
        seen.centre = placed;
        QCOMPARE(dismissed, 0);
        // Becomes null when the box is deleted. The callback has run by the time click returns,
        // but the deletion may need the event loop, hence the retrying check.
        const QPointer<QMessageBox> gone(box);
        box->button(QMessageBox::Ok)->click();
        QCOMPARE(dismissed, 1);
        QTRY_VERIFY(!gone);
        retext(QStringLiteral("after it has gone")); // changes nothing, and is safe
    }
    QVERIFY(seen.found);
    // Owned by the program's window even while it is hidden, where the box goes
    // to the middle of the screen rather than over that window's invisible frame.
    QCOMPARE(seen.parent, &owner);
    // Straight-line distance in pixels, with a little room for rounding: 3 across and 2 down is
    // about 3.6 and passes, 3 and 3 is about 4.2 and fails.
    if (!ownerShown)
        QVERIFY(QLineF(seen.centre, QGuiApplication::primaryScreen()->availableGeometry().center()).length() <= 4);
    QCOMPARE(seen.title, QStringLiteral("Vantrel"));
    // When nothing waits for the box it was opened with "Error", so this also proves that the
    // retext reached it.
    QCOMPARE(seen.text, QStringLiteral("Error executing command."));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Holds for showMessage too: the call returns at once, yet the box still blocks the program's
    // other windows.
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

// Makes a QApplication before running the tests, which the widgets and message boxes here need.
QTEST_MAIN(TestServices)
#include "tst_services.moc"
