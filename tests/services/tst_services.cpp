// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakedesktop.h"
#include "openfolder.h"
#include "presetbutton.h"
#include "qtdesktop.h"
#include "screencentre.h"
#include "whenopen.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Exercises the desktop services: opening a folder or web address, reporting a failed open,
// showing a message box, centring a window, and a button that reports mouse releases. openFolder
// runs against FakeDesktop, which hands back a chosen result and records the calls, while
// QtDesktop gets a lambda as its URL opener, so no outside program starts. A slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once for each row, with QFETCH reading
// the columns by name.
class TestServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failureIsZeroToThirtyTwo_data();
    void failureIsZeroToThirtyTwo();
    void shellOpenResolvesTargets_data();
    void shellOpenResolvesTargets();
    void launcherThatCannotStartFails();
    void presetButtonActsOnMouseReleaseOnly();
    void messageBox_data();
    void messageBox();
    void centredOnScreen_data();
    void centredOnScreen();
};

void TestServices::failureIsZeroToThirtyTwo_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("message");
    QTest::newRow("0") << 0 << true;
    QTest::newRow("2") << 2 << true;
    // 32 is the last failure and 33 the first success. The -1 row keeps the lower bound in force:
    // a bare check for results up to 32 would show a message there.
    QTest::newRow("32") << 32 << true;
    QTest::newRow("33") << 33 << false;
    QTest::newRow("42") << 42 << false;
    QTest::newRow("-1") << -1 << false;
}

void TestServices::failureIsZeroToThirtyTwo()
{
    QFETCH(int, result);
    QFETCH(bool, message);
    FakeDesktop desktop;
    desktop.nextResult = result;
    QWidget owner;
    // The spaces at both ends must reach the desktop call unchanged, so trimming the path would
    // fail the target comparison below.
    openFolder(desktop, &owner, QStringLiteral(" /path as held "));
    QCOMPARE(desktop.opens.size(), 1);
    QCOMPARE(desktop.opens[0].owner.data(), &owner);
    QCOMPARE(desktop.opens[0].verb, QStringLiteral("open"));
    QCOMPARE(desktop.opens[0].target, QStringLiteral(" /path as held "));
    QCOMPARE(desktop.messages.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(desktop.messages[0].text, QStringLiteral("Error executing command."));
        QCOMPARE(desktop.messages[0].owner.data(), &owner);
    }
}

void TestServices::shellOpenResolvesTargets_data()
{
    QTest::addColumn<QString>("name");      // folder made in a temporary folder; empty: none
    QTest::addColumn<QString>("target");    // what is asked for ("@" stands for the temporary folder)
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("opened");    // the URL handed to the opener ("@" likewise)

    QTest::newRow("empty") << QString() << QString() << 2 << QString();
    QTest::newRow("missing") << QString() << QStringLiteral("@/nothing here") << 2 << QString();
    QTest::newRow("folder") << QStringLiteral("Music") << QStringLiteral("@/Music") << 42
                            << QStringLiteral("file://@/Music");
    QTest::newRow("looks like an option") << QStringLiteral("-x") << QStringLiteral("@/-x") << 42
                                          << QStringLiteral("file://@/-x");
    // A relative name is resolved against the current folder, so the opener receives an absolute
    // path and the leading dashes cannot be taken for an option.
    QTest::newRow("relative option-like name") << QStringLiteral("--help") << QStringLiteral("--help") << 42
                                               << QStringLiteral("file://@/--help");
    QTest::newRow("shell characters") << QStringLiteral("a b'\"$HOME;ls`x`") << QStringLiteral("@/a b'\"$HOME;ls`x`")
                                      << 42 << QStringLiteral("file://@/a b'\"$HOME;ls`x`");
    QTest::newRow("non-Latin") << QStringLiteral("Музыка 音楽") << QStringLiteral("@/Музыка 音楽") << 42
                               << QStringLiteral("file://@/Музыка 音楽");
    QTest::newRow("web address") << QString() << QStringLiteral("https://example.org/a?b=c") << 42
                                 << QStringLiteral("https://example.org/a?b=c");
    // Only the scheme in the row above is passed on as an address; this text is looked up as a
    // file name in the empty temporary folder, which gives 2.
    QTest::newRow("other scheme is a path") << QString() << QStringLiteral("javascript:alert(1)") << 2 << QString();
}

void TestServices::shellOpenResolvesTargets()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    QFETCH(int, result);
    QFETCH(QString, opened);
    QTemporaryDir dir;
    // The current folder is reported with symlinks resolved, so the root needs the same form or
    // the relative row would compare two spellings of one folder.
    const QString root = QDir(dir.path()).canonicalPath();
    if (!name.isEmpty())
        QVERIFY(QDir(root).mkdir(name));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(root); // relative targets resolve against the current folder
    QList<QUrl> urls;
    // Records the URL instead of launching anything, and reports success, which shellOpen turns
    // into 42.
    QtDesktop desktop([&](const QUrl& url) {
        urls.append(url);
        return true;
    });
    const int got = desktop.shellOpen(nullptr, QStringLiteral("open"), target.replace(QLatin1Char('@'), root));
    // Put back before the first comparison: a failing QCOMPARE returns at once and would leave
    // later tests in a deleted folder.
    QDir::setCurrent(previous);
    QCOMPARE(got, result);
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
    // The temporary folder exists, so the failure can come only from the opener's false.
    QtDesktop desktop([](const QUrl&) { return false; });
    QCOMPARE(desktop.shellOpen(nullptr, QStringLiteral("open"), QDir::tempPath()), ShellResult::NoAssociation);
}

void TestServices::presetButtonActsOnMouseReleaseOnly()
{
    PresetButton button;
    button.setText(QStringLiteral("&Music"));
    button.resize(120, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy released(&button, &PresetButton::released);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(released.size(), 0); // the press alone does nothing
    QTest::mouseRelease(&button, Qt::LeftButton);
    // Each mouseClick is a press and a release, so with the left release above the count comes to
    // three, in the order left, right, middle.
    QTest::mouseClick(&button, Qt::RightButton);
    QTest::mouseClick(&button, Qt::MiddleButton);
    QCOMPARE(released.size(), 3);
    QCOMPARE(released[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(released[1][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(released[2][0].value<Qt::MouseButton>(), Qt::MiddleButton);

    button.setFocus();
    // The left click above may have emitted clicked, so the spy is emptied to count the keyboard
    // alone.
    clicked.clear();
    QTest::keyClick(&button, Qt::Key_Space);
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    // Alt+M is the mnemonic that the text "&Music" would normally give the button; it must not
    // trigger it either.
    QTest::keyClick(&button, Qt::Key_M, Qt::AltModifier);
    QCOMPARE(released.size(), 3);
    QCOMPARE(clicked.size(), 0);
}

void TestServices::messageBox_data()
{
    QTest::addColumn<bool>("ownerShown");
    QTest::newRow("shown owner") << true;
    QTest::newRow("owner never shown (the tray menu's window)") << false;
}

void TestServices::messageBox()
{
    QFETCH(bool, ownerShown);
    QWidget owner;
    if (ownerShown) {
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
    }
    struct Seen
    {
        // The defaults for found, icon and modality differ from the values expected below, so a
        // record that was not filled in cannot pass.
        bool found = false;
        QWidget* parent = nullptr;
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::Warning;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
    } seen;
    // Registered before messageBox is called, because the box is inspected and dismissed from this
    // callback while that call is still running.
    whenModal([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (!box)
            return;
        seen = {true, box->parentWidget(), box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                box->windowModality()};
        box->button(QMessageBox::Ok)->click();
    });
    QtDesktop([](const QUrl&) { return true; }).messageBox(&owner, QStringLiteral("Error executing command."));
    QVERIFY(seen.found);
    // A box owned by a window off the screen would sit over that window's frame.
    QCOMPARE(seen.parent, ownerShown ? &owner : nullptr);
    QCOMPARE(seen.title, QStringLiteral("Vantrel"));
    QCOMPARE(seen.text, QStringLiteral("Error executing command."));
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
}

void TestServices::centredOnScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("owned");
    QTest::newRow("even size") << QSize(292, 302) << false;
    QTest::newRow("odd size") << QSize(275, 301) << false;
    QTest::newRow("owned") << QSize(479, 401) << true;
    // The spare room is negative here, so the window must stick out equally on both sides rather
    // than be held at the screen's edge.
    QTest::newRow("larger than the screen") << QSize(5001, 4000) << false;
}

void TestServices::centredOnScreen()
{
    QFETCH(QSize, size);
    QFETCH(bool, owned);
    QWidget owner;
    // An off-centre owner: centring on it instead of on the screen would fail the row that passes
    // it.
    owner.move(5, 7);
    QWidget window;
    window.resize(size);
    centreOnScreen(window, owned ? &owner : nullptr);
    // As much room on either side, to the pixel that an odd difference leaves over.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(window.pos(), window.size());
    // On a 1920 pixel wide screen a 275 wide window leaves 1645, split as 822 and 823, hence the
    // tolerance of one. QRect::right() is left + width - 1, but that offset is on both rectangles
    // and cancels out.
    QVERIFY(qAbs((placed.left() - screen.left()) - (screen.right() - placed.right())) <= 1);
    QVERIFY(qAbs((placed.top() - screen.top()) - (screen.bottom() - placed.bottom())) <= 1);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
