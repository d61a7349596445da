// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/localpath.h"
#include "editors/frmdirselect2.h"
#include "folderfixture.h"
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

bool offer(QWidget* target, QEvent::Type type, const QMimeData* data, Qt::DropActions actions)
{
    const QPointF centre = QRectF(target->rect()).center();
    if (type == QEvent::Drop) {
        QDropEvent event(centre, actions, data, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QApplication::sendEvent(target, &event);
        return event.isAccepted() && event.dropAction() != Qt::MoveAction;
    }
    QDragEnterEvent event(centre.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QApplication::sendEvent(target, &event);
    return event.isAccepted() && event.dropAction() != Qt::MoveAction;
}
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
    QTest::addColumn<QString>("folder"); // the folder the dialog starts on; empty: refused
    for (const char* name : Names) {
        const QString folder = QStringLiteral("{F}/") + QString::fromUtf8(name);
        QTest::addRow("folder \"%s\"", name) << QStringList{folder} << int(Qt::CopyAction | Qt::MoveAction) << folder;
    }
    QTest::newRow("a folder whose name is not UTF-8") << QStringList{"file://{F}/caf%E9"} << int(Qt::CopyAction)
                                                      << QStringLiteral("{F}/") + LocalPath::decode(Latin1Name);
    QTest::newRow("offered as a link only") << QStringList{"{F}/plain"} << int(Qt::LinkAction) << "{F}/plain";
    QTest::newRow("offered as a move only") << QStringList{"{F}/plain"} << int(Qt::MoveAction) << "";
    QTest::newRow("a file") << QStringList{"{F}/file.txt"} << int(Qt::CopyAction) << "";
    QTest::newRow("two folders") << QStringList{"{F}/plain", "{F}/#hash"} << int(Qt::CopyAction) << "";
    QTest::newRow("a web address") << QStringList{"https://example.org/"} << int(Qt::CopyAction) << "";
    QTest::newRow("a folder on another host") << QStringList{"file://elsewhere{F}/plain"} << int(Qt::CopyAction) << "";
    QTest::newRow("a folder that is gone") << QStringList{"{F}/gone"} << int(Qt::CopyAction) << "";
    QTest::newRow("plain text") << QStringList{} << int(Qt::CopyAction) << "";
}

void TestPresetDrop::drop()
{
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, folder);
    folder.replace(QStringLiteral("{F}"), m_folders.path());
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    QVERIFY(target);
    const auto data = dragData(urls, m_folders.path());
    const auto offered = Qt::DropActions(actions);

    QCOMPARE(offer(target, QEvent::DragEnter, data.get(), offered), !folder.isEmpty());
    QCOMPARE(offer(target, QEvent::DragMove, data.get(), offered), !folder.isEmpty());

    // The dialog opens once the drop has ended; OK in it as a person would.
    QString shownFolder, proposed;
    bool dialogSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<FrmDirSelect2*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            shownFolder = dialog->folderList()->path();
            proposed = dialog->customText()->text();
            dialog->findChild<QPushButton*>(QStringLiteral("CmdName3"))->click();
        }
    });
    poll.start(10);
    const bool taken = offer(target, QEvent::Drop, data.get(), offered);
    QCOMPARE(QApplication::activeModalWidget(), nullptr); // not while the drop is still on
    QCOMPARE(taken, !folder.isEmpty());
    QTest::qWait(200);

    QCOMPARE(dialogSeen, !folder.isEmpty());
    const QString section = KeyLayout::presetSection(1);
    if (folder.isEmpty()) {
        QVERIFY(f.store.saves.isEmpty());
        QCOMPARE(f.window->grid().presetPath(1, 2), QString());
        return;
    }
    const QString name = QFileInfo(folder).fileName();
    QCOMPARE(shownFolder, folder);
    QCOMPARE(proposed, name);
    QCOMPARE(f.store.saves.size(), 2);
    QCOMPARE(f.store.saves.at(0).key, QStringLiteral("Button1c"));
    QCOMPARE(f.store.saves.at(1).key, QStringLiteral("Button1c Path"));
    QCOMPARE(f.config.stored(section, QStringLiteral("Button1c")), name);
    QCOMPARE(f.config.stored(section, QStringLiteral("Button1c Path")), folder);
    QCOMPARE(f.window->grid().presetCaption(1, 2), name);
    QCOMPARE(f.window->grid().presetPath(1, 2), folder);
}

void TestPresetDrop::cancelAfterADropChangesNothing()
{
    FolderFixture f;
    f.start();
    PresetButton* target = f.find<PresetButton>(QStringLiteral("Command1c"));
    const auto data = dragData({QStringLiteral("{F}/plain")}, m_folders.path());
    bool dialogSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<FrmDirSelect2*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
        }
    });
    poll.start(10);
    QVERIFY(offer(target, QEvent::DragEnter, data.get(), Qt::CopyAction));
    QVERIFY(offer(target, QEvent::Drop, data.get(), Qt::CopyAction));
    QTRY_VERIFY(dialogSeen);
    QTest::qWait(50);
    QVERIFY(f.store.saves.isEmpty());
    QCOMPARE(f.window->grid().presetCaption(1, 2), QString());
    QCOMPARE(f.window->grid().presetPath(1, 2), QString());
}

QTEST_MAIN(TestPresetDrop)
#include "tst_presetdrop.moc"
