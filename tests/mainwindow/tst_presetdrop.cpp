// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/folderpresetdialog.h"
#include "filesystem/localpath.h"
#include "folderfixture.h"
#include "shared/postedsofar.h"
#include "shared/stall.h"
#include "widgets/folderlist.h"
#include "widgets/presetbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

// A folder dragged onto a preset button: which drags the button takes, and what
// the dialog that a drop opens starts on and writes.
class TestPresetDrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void drop_data();
    void drop();
    void dropWaitsForTheDisk_data();
    void dropWaitsForTheDisk();
    void nextDragGivesUpAWaitingDrop();
    void escapeGivesUpAWaitingDrop();
    void cancelAfterADropChangesNothing();

private:
    QTemporaryDir m_folders;
};

namespace
{
const char* const Names[] = {"plain", "with space", "#hash", "50% off", "Работа", "-lead", "ünï €"};
// A folder whose name is the bytes "caf\xE9", not UTF-8.
const QByteArray Latin1Name("caf\xE9");

// The drag's data: "{F}" in each URL stands for the folder of the test's folders.
std::unique_ptr<QMimeData> dragData(const QStringList& urls, const QString& root)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (QString url : urls) {
        url.replace(QStringLiteral("{F}"), root);
        list << (url.startsWith(u'/') ? QUrl::fromLocalFile(url) : QUrl(url));
    }
    if (!list.isEmpty())
        data->setUrls(list);
    else
        data->setText(root);
    return data;
}

// Every job answered, and what an answer left for the turn after it done: a drop
// asks for its dialog in the turn after its folder's answer.
bool dropsAnswered() { return jobsAnswered() && postedSoFarHaveRun(); }

bool offer(QWidget* target, QEvent::Type type, const QMimeData* data, Qt::DropActions actions)
{
    const QPointF centre = QRectF(target->rect()).center();
    if (type == QEvent::Drop) {
        QDropEvent event(centre, actions, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(target, &event);
        return event.isAccepted() && event.dropAction() != Qt::MoveAction;
    }
    if (type == QEvent::DragMove) {
        QDragMoveEvent event(centre.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(target, &event);
        return event.isAccepted() && event.dropAction() != Qt::MoveAction;
    }
    QDragEnterEvent event(centre.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QApplication::sendEvent(target, &event);
    return event.isAccepted() && event.dropAction() != Qt::MoveAction;
}

// OKs every folder preset dialog once its folder list has been read, as a
// person would, and remembers what each showed.
struct DialogWatch
{
    struct Seen
    {
        QString folder;   // the folder its list starts on
        QString proposed; // the caption it proposes
        QString ok;       // the name of its OK button: the preset it is for
    };
    QList<Seen> seen;
    QTimer poll;
    bool cancel = false; // Cancel instead of OK

    DialogWatch()
    {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<FolderPresetDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->folderList()->isReading()) // a person waits for the list
                return;
            QPushButton* ok = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->objectName().startsWith(QLatin1String("CmdName")) && button->isVisibleTo(dialog))
                    ok = button;
            }
            seen.append(
                {dialog->folderList()->path(), dialog->customText()->text(), ok ? ok->objectName() : QString()});
            if (cancel || !ok)
                dialog->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
            else
                ok->click();
        });
        poll.start(10);
    }
};
} // namespace

void TestPresetDrop::initTestCase()
{
    for (const char* name : Names)
        QVERIFY(QDir(m_folders.path()).mkpath(QString::fromUtf8(name)));
    QVERIFY(::mkdir((QFile::encodeName(m_folders.path()) + '/' + Latin1Name).constData(), 0700) == 0);
    QFile file(m_folders.filePath(QStringLiteral("file.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestPresetDrop::cleanupTestCase()
{
    // QTemporaryDir cannot remove a name that is not UTF-8.
    QCOMPARE(::rmdir((QFile::encodeName(m_folders.path()) + '/' + Latin1Name).constData()), 0);
}

void TestPresetDrop::drop_data()
{
    QTest::addColumn<QStringList>("urls"); // empty: a drag of plain text
    QTest::addColumn<int>("actions");
    QTest::addColumn<bool>("named");     // taken on its text, before the disk has answered
    QTest::addColumn<QString>("folder"); // the folder the dialog starts on; empty: refused
    for (const char* name : Names) {
        const QString folder = QStringLiteral("{F}/") + QString::fromUtf8(name);
        QTest::addRow("folder \"%s\"", name)
            << QStringList{folder} << int(Qt::CopyAction | Qt::MoveAction) << true << folder;
    }
    QTest::newRow("a folder whose name is not UTF-8") << QStringList{"file://{F}/caf%E9"} << int(Qt::CopyAction) << true
                                                      << QStringLiteral("{F}/") + LocalPath::decode(Latin1Name);
    QTest::newRow("offered as a link only") << QStringList{"{F}/plain"} << int(Qt::LinkAction) << true << "{F}/plain";
    QTest::newRow("offered as a move only") << QStringList{"{F}/plain"} << int(Qt::MoveAction) << false << "";
    QTest::newRow("a file") << QStringList{"{F}/file.txt"} << int(Qt::CopyAction) << true << "";
    QTest::newRow("a folder that is gone") << QStringList{"{F}/gone"} << int(Qt::CopyAction) << true << "";
    QTest::newRow("two folders") << QStringList{"{F}/plain", "{F}/#hash"} << int(Qt::CopyAction) << false << "";
    QTest::newRow("a web address") << QStringList{"https://example.org/"} << int(Qt::CopyAction) << false << "";
    QTest::newRow("a folder on another host")
        << QStringList{"file://elsewhere{F}/plain"} << int(Qt::CopyAction) << false << "";
    QTest::newRow("plain text") << QStringList{} << int(Qt::CopyAction) << false << "";
}

void TestPresetDrop::drop()
{
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(bool, named);
    QFETCH(QString, folder);
    folder.replace(QStringLiteral("{F}"), m_folders.path());
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    QVERIFY(target);
    const auto data = dragData(urls, m_folders.path());
    const auto offered = Qt::DropActions(actions);

    QCOMPARE(offer(target, QEvent::DragEnter, data.get(), offered), named);
    // Once the disk has answered, only a folder is taken.
    QTRY_COMPARE(offer(target, QEvent::DragMove, data.get(), offered), !folder.isEmpty());

    // The dialog opens once the drop has ended.
    DialogWatch dialogs;
    const bool taken = offer(target, QEvent::Drop, data.get(), offered);
    QCOMPARE(QApplication::activeModalWidget(), nullptr); // not while the drop is still on
    QCOMPARE(taken, !folder.isEmpty());

    const QString section = KeyLayout::presetSection(1);
    if (folder.isEmpty()) {
        QVERIFY(dropsAnswered());
        QCOMPARE(dialogs.seen.size(), 0);
        QVERIFY(f.store.saves.isEmpty());
        QCOMPARE(f.window->grid().presetPath(1, 2), QString());
        return;
    }
    QTRY_COMPARE(dialogs.seen.size(), 1);
    const QString name = QFileInfo(folder).fileName();
    QCOMPARE(dialogs.seen.first().folder, folder);
    QCOMPARE(dialogs.seen.first().proposed, name);
    QTRY_COMPARE(f.store.saves.size(), 2);
    QCOMPARE(f.store.saves.at(0).key, QStringLiteral("Button1c"));
    QCOMPARE(f.store.saves.at(1).key, QStringLiteral("Button1c Path"));
    QCOMPARE(f.config.stored(section, QStringLiteral("Button1c")), name);
    QCOMPARE(f.config.stored(section, QStringLiteral("Button1c Path")), folder);
    QCOMPARE(f.window->grid().presetCaption(1, 2), name);
    QCOMPARE(f.window->grid().presetPath(1, 2), folder);
}

void TestPresetDrop::dropWaitsForTheDisk_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a folder opens the dialog when its disk answers") << "plain" << true;
    QTest::newRow("a file does nothing") << "file.txt" << false;
}

void TestPresetDrop::dropWaitsForTheDisk()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    const QString path = m_folders.filePath(name);
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    const auto data = dragData({path}, m_folders.path());
    DialogWatch dialogs;

    // The disk does not answer: the drag goes on all the same, and however often
    // the pointer moves, the disk is asked once.
    Stall stall(QFile::encodeName(path));
    f.desktop.diskInUse = stall.disk();
    QVERIFY(offer(target, QEvent::DragEnter, data.get(), Qt::CopyAction));
    for (int move = 0; move < 5; ++move)
        QVERIFY(offer(target, QEvent::DragMove, data.get(), Qt::CopyAction));
    QTRY_COMPARE(stall.held(), 1);
    QVERIFY(offer(target, QEvent::Drop, data.get(), Qt::CopyAction));
    // A person sees that the drop waits.
    QTRY_COMPARE(target->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(dialogs.seen.size(), 0);
    QCOMPARE(stall.held(), 1);

    stall.release();
    QTRY_VERIFY(!target->testAttribute(Qt::WA_SetCursor));
    if (opens) {
        QTRY_COMPARE(dialogs.seen.size(), 1);
        QCOMPARE(dialogs.seen.first().folder, path);
        QTRY_COMPARE(f.window->grid().presetPath(1, 2), path);
    } else {
        QVERIFY(dropsAnswered());
        QCOMPARE(dialogs.seen.size(), 0);
        QVERIFY(f.store.saves.isEmpty());
    }
}

void TestPresetDrop::nextDragGivesUpAWaitingDrop()
{
    const QString path = m_folders.filePath(QStringLiteral("plain"));
    FolderFixture f;
    f.start();
    PresetButton* first = f.find<PresetButton>(QStringLiteral("Command1c"));
    PresetButton* second = f.find<PresetButton>(QStringLiteral("Command1d"));
    const auto data = dragData({path}, m_folders.path());
    DialogWatch dialogs;

    Stall stall(QFile::encodeName(path));
    f.desktop.diskInUse = stall.disk();
    QVERIFY(offer(first, QEvent::DragEnter, data.get(), Qt::CopyAction));
    QVERIFY(offer(first, QEvent::Drop, data.get(), Qt::CopyAction));
    QTRY_COMPARE(stall.held(), 1);
    // The same folder again, onto another button: it waits for the same job.
    QVERIFY(offer(second, QEvent::DragEnter, data.get(), Qt::CopyAction));
    QVERIFY(offer(second, QEvent::Drop, data.get(), Qt::CopyAction));
    QCOMPARE(stall.held(), 1);

    stall.release();
    QTRY_COMPARE(f.window->grid().presetPath(1, 3), path);
    // The one answer served both drops: a second dialog would have been asked
    // for in the same turn as the first.
    QVERIFY(dropsAnswered());
    QCOMPARE(dialogs.seen.size(), 1);
    QCOMPARE(dialogs.seen.first().ok, QStringLiteral("CmdName4"));
    QCOMPARE(f.window->grid().presetPath(1, 2), QString());
    QVERIFY(!first->testAttribute(Qt::WA_SetCursor));
}

void TestPresetDrop::escapeGivesUpAWaitingDrop()
{
    const QString path = m_folders.filePath(QStringLiteral("plain"));
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    const auto data = dragData({path}, m_folders.path());
    DialogWatch dialogs;
    Stall stall(QFile::encodeName(path));
    f.desktop.diskInUse = stall.disk();
    QVERIFY(offer(target, QEvent::DragEnter, data.get(), Qt::CopyAction));
    QVERIFY(offer(target, QEvent::Drop, data.get(), Qt::CopyAction));
    QTRY_COMPARE(stall.held(), 1);
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
    stall.release();
    QVERIFY(dropsAnswered());
    QVERIFY(dialogs.seen.isEmpty());
    QCOMPARE(f.window->grid().presetPath(1, 2), QString());
}

void TestPresetDrop::cancelAfterADropChangesNothing()
{
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    const auto data = dragData({QStringLiteral("{F}/plain")}, m_folders.path());
    DialogWatch dialogs;
    dialogs.cancel = true;
    QVERIFY(offer(target, QEvent::DragEnter, data.get(), Qt::CopyAction));
    QVERIFY(offer(target, QEvent::Drop, data.get(), Qt::CopyAction));
    QTRY_COMPARE(dialogs.seen.size(), 1);
    QTRY_COMPARE(QApplication::activeModalWidget(), nullptr); // cancelled: its caller has gone on
    QVERIFY(dropsAnswered());
    QVERIFY(f.store.saves.isEmpty());
    QCOMPARE(f.window->grid().presetCaption(1, 2), QString());
    QCOMPARE(f.window->grid().presetPath(1, 2), QString());
}

QTEST_MAIN(TestPresetDrop)
#include "tst_presetdrop.moc"
