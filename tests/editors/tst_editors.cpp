// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/folderpresetdialog.h"
#include "editors/menucaptiondialog.h"
#include "editors/pathlabel.h"
#include "editors/replacemenudialog.h"
#include "look/captionwidth.h"
#include "look/colours.h"
#include "look/fonts.h"
#include "settings/inicodec.h"
#include "settings/presetgrid.h"
#include "settings/registry.h"
#include "shared/fakedesktop.h"
#include "shared/folderwait.h"
#include "shared/palettes.h"
#include "shared/recordingstore.h"
#include "shared/stall.h"
#include "shared/tempconfig.h"
#include "widgets/drivelist.h"
#include "widgets/folderlist.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <memory>

namespace
{
// Selects which of the three dialogs make() builds. The data tables carry it in a column, so one
// test body can run against several dialogs and branch where the preset dialog differs from the
// two that edit a menu caption.
enum class Kind
{
    // The confirm button is named by preset: the digit is the button counted from 1 and the letter
    // is the menu, left out for menu 1. Menu 3, button 2 gives "CmdName3c".
    Preset,  // Choose Directory
    // Here and for Replace the confirm button carries the menu number instead, so menu 3 gives
    // "CmdName3". The same digit means a button in one dialog and a menu in the others.
    Caption, // Add New or Modify Menu Item
    Replace, // Replace Menu Item
};

// Parses the bytes of the file instead of asking the store, so a comparison covers what really got
// written. Comparing the whole document also catches a key that should not be there.
IniCodec::Document fileDocument(const TempConfig& config) { return IniCodec::parse(config.fileBytes()); }

// Every menu caption and preset of a grid, to see that nothing changed.
QStringList snapshot(const PresetGrid& grid)
{
    // The order matters, because tests index into the list. With eight buttons a menu takes 17
    // entries: its caption, then caption and path of each button in turn. Menu m starts at (m - 1)
    // * 17, so menu 8 starts at 119.
    QStringList values;
    // Menus count from 1 and buttons from 0, here and in the other loops over a grid.
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        values << grid.menuCaption(m);
        for (int b = 0; b < Preset::ButtonCount; ++b)
            values << grid.presetCaption(m, b) << grid.presetPath(m, b);
    }
    return values;
}

// Gives each entry a value of its own, so that a write to the wrong menu or button shows up in a
// snapshot. Menu 3, button 0 gets "Caption 3a" and button 7 the path "/data/3h", which
// captionWidthLimit() expects literally. The configuration file is not touched.
void fill(PresetGrid& grid)
{
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        grid.setMenuCaption(m, QStringLiteral("Menu item %1").arg(m));
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            grid.setPresetCaption(m, b, QStringLiteral("Caption %1").arg(Preset::suffix(m, b)));
            grid.setPresetPath(m, b, QStringLiteral("/data/%1").arg(Preset::suffix(m, b)));
        }
    }
}

// The longest run of one letter followed by another that measures exactly the limit.
QString captionOfExactlyTheLimit()
{
    // Letters of differing widths, tried in pairs until some mix adds up to the limit. The first
    // mix that matches is returned, so the result depends on this order and on the installed font.
    const QString letters = QStringLiteral("xaeoWX.n");
    for (QChar first : letters)
        for (QChar second : letters)
            for (int p = 1; p < 80; ++p)
                for (int q = 0; q < 80; ++q) {
                    // p copies of the first letter, then q of the second: with x, a, p = 2 and q =
                    // 3 it is "xxaaa". As q starts at 0, runs of a single letter are tried too.
                    const QString caption = QString(p, first) + QString(q, second);
                    if (CaptionWidth::twips(caption) == CaptionWidth::LimitTwips)
                        return caption;
                    // More letters only make the caption wider, so the rest of this q loop cannot
                    // match. The break leaves that loop alone; the search goes on with the next p.
                    if (CaptionWidth::twips(caption) > CaptionWidth::LimitTwips)
                        break;
                }
    // An empty string means that no mix matched. captionWidthLimit_data() checks for it before it
    // builds rows from the result.
    return {};
}
} // namespace

// Makes Kind known to Qt's meta-object system, so that addColumn<Kind>() and QFETCH can carry it.
// The macro specializes a template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the first test function, and runs none of them if it fails.
    // The folders made here are shared by the whole run.
    void initTestCase();
    // Qt Test calls this after each row of a test function, also when the row failed and returned
    // early. That keeps leftovers in the shared members from reaching the next row.
    void cleanup();

    // A slot whose name ends in _data is no test of its own: Qt Test calls it first to fill the
    // table, then runs the function of the same name once per row.
    void okButtonOfEveryPreset_data();
    void okButtonOfEveryPreset();
    void storedPathIsTheFolderThePresetGets_data();
    void storedPathIsTheFolderThePresetGets();
    void okWhileTheFolderIsStillReadKeepsThatFolder();
    void emptyPresetOpensAtHomeWhileTheCurrentFolderHangs();
    void deepPathIsCutInTheMiddle_data();
    void deepPathIsCutInTheMiddle();
    void captionsAreStoredAsGiven_data();
    void captionsAreStoredAsGiven();
    void folderChangeReplacesTheTypedCaption_data();
    void folderChangeReplacesTheTypedCaption();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void unreadableDriveIsUndoneSilently_data();
    void unreadableDriveIsUndoneSilently();
    void folderListOpensWithItsParentAndSubfoldersInView_data();
    void folderListOpensWithItsParentAndSubfoldersInView();
    void tabOrderStartsAtTheDriveList_data();
    void tabOrderStartsAtTheDriveList();
    void listsAreNamedForScreenReaders_data();
    void listsAreNamedForScreenReaders();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void accessKeysReachOnlyTheShownButtons_data();
    void accessKeysReachOnlyTheShownButtons();
    void fontsAndColoursOfTheLayout_data();
    void fontsAndColoursOfTheLayout();
    void pathAndFolderIconsReadOnTheColourScheme_data();
    void pathAndFolderIconsReadOnTheColourScheme();

    void captionWidthLimit_data();
    void captionWidthLimit();
    void deepFolderIsRefusedUntilShortened_data();
    void deepFolderIsRefusedUntilShortened();
    void replaceEmptiesSixteenKeysOfItsMenuOnly_data();
    void replaceEmptiesSixteenKeysOfItsMenuOnly();
    void captionDialogSavesTheCaptionAndLeavesPresetsAlone();

private:
    // The caller owns the dialog and has to show it. The button counts for Kind::Preset and is
    // ignored for the other kinds. With the defaults the confirm button is "CmdName3c" or
    // "CmdName3".
    std::unique_ptr<BrowseDialog> make(Kind kind, int menu = 3, int button = 2);

    // Deletes the folder with all its contents when the test object goes, so folders that single
    // tests add below it need no removal of their own.
    QTemporaryDir m_tmp;
    QString m_start; // the process's current folder: where every folder list starts
    QString m_sub;   // a subfolder of it
    // Shared by the tests and handed to the dialogs, which write their results into it. cleanup()
    // empties it again.
    PresetGrid m_grid;
    TempConfig m_config;
    // Collects the messages the dialogs show, so that tests can count them and check their text
    // and owner.
    FakeDesktop m_desktop;
};

// Builds the tree the folder lists walk: "start" holds "Documents", "Pictures & Films" and a file.
// folderChangeReplacesTheTypedCaption() counts rows in it, so a further folder that sorts before
// "Pictures & Films" would break that test.
void TestEditors::initTestCase()
{
    // Comes before any dialog is built or caption measured, since both the expected font families
    // and the caption widths depend on the faces in use.
    Fonts::registerSubstitutions();
    QVERIFY(m_tmp.isValid());
    m_start = m_tmp.path() + QStringLiteral("/start");
    m_sub = m_start + QStringLiteral("/Pictures & Films");
    QVERIFY(QDir().mkpath(m_sub));
    QVERIFY(QDir().mkpath(m_start + QStringLiteral("/Documents")));
    // Exists, but is not a folder. storedPathIsTheFolderThePresetGets() uses it as a preset's
    // path, and also as a parent in a path that cannot exist.
    QFile file(m_start + QStringLiteral("/notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A dialog without a folder of its own opens at the process's current folder, so this decides
    // where the lists start. A test that changes it has to set it back to m_start.
    QVERIFY(QDir::setCurrent(m_start));
}

void TestEditors::cleanup()
{
    // Each test function starts from an empty grid, an empty store and no messages.
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        m_grid.setMenuCaption(m, QString());
        for (int b = 0; b < Preset::ButtonCount; ++b) {
            m_grid.setPresetCaption(m, b, QString());
            m_grid.setPresetPath(m, b, QString());
        }
    }
    // Tests such as cancelChangesNothing() require that no configuration file exists when they
    // end, so what an earlier row saved has to be gone by now.
    m_config.reset();
    m_desktop.messages.clear();
}

// The dialog, once its folder list has read the folder it starts at.
std::unique_ptr<BrowseDialog> TestEditors::make(Kind kind, int menu, int button)
{
    // Stays null if the kind matches no case, which is why the pointer is tested before the folder
    // list is waited for.
    std::unique_ptr<BrowseDialog> dialog;
    switch (kind) {
    case Kind::Preset:
        dialog = std::make_unique<FolderPresetDialog>(m_grid, m_config.store, m_desktop.disk(), menu, button);
        break;
    case Kind::Caption:
        // The last argument is the text the dialog opens with. It comes from the grid, so a test
        // that wants a certain start text sets the menu caption before it calls make().
        dialog = std::make_unique<MenuCaptionDialog>(m_grid, m_config.store, m_desktop, menu, m_grid.menuCaption(menu));
        break;
    case Kind::Replace:
        dialog = std::make_unique<ReplaceMenuDialog>(m_grid, m_config.store, m_desktop, menu, m_grid.menuCaption(menu));
        break;
    }
    // Waits for the first read, so that tests do not race with it. A failure is just a warning,
    // because QVERIFY returns without a value and cannot be used in a function that returns the
    // dialog.
    if (dialog && !settled(*dialog->folderList()))
        qWarning("the folder list did not read its first folder");
    return dialog;
}

void TestEditors::fontsAndColoursOfTheLayout_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family"); // the face that stands in for the layout's
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("blue");
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    QTest::newRow("path label") << Kind::Preset << "LblPath" << sans << 8.25 << false << true;
    QTest::newRow("frame caption") << Kind::Preset << "FrameBrowse" << sans << 8.25 << true << false;
    QTest::newRow("text box") << Kind::Caption << "TxtCustom" << sans << 8.25 << false << false;
    QTest::newRow("and/or label") << Kind::Caption << "Label1" << serif << 9.75 << true << false;
    QTest::newRow("caution") << Kind::Replace << "LblCaution" << sans << 8.25 << false << false;
}

void TestEditors::fontsAndColoursOfTheLayout()
{
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, blue);
    const auto dialog = make(kind);
    const QWidget* control = dialog->findChild<QWidget*>(name);
    QVERIFY(control);
    // QFontInfo tells the font that was really matched, whereas QFont tells the one asked for. The
    // test thus also fails where the Liberation faces are not installed.
    QCOMPARE(QFontInfo(control->font()).family(), family);
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    // Compares two booleans, so the column checks both ways: the path label has to be pure blue,
    // and the other controls must not be.
    QCOMPARE(control->palette().color(QPalette::WindowText) == QColor(0, 0, 255), blue);
}

// Measured on a picture of the dialog, as a person's eye takes it: the path in the
// layout's blue, or a lighter one on a dark colour scheme, and folder icons that a
// theme made for light schemes draws as dark outlines.
void TestEditors::pathAndFolderIconsReadOnTheColourScheme_data()
{
    QTest::addColumn<QPalette>("scheme");
    QTest::newRow("light") << Palettes::light();
    QTest::newRow("dark") << Palettes::dark();
}

void TestEditors::pathAndFolderIconsReadOnTheColourScheme()
{
    QFETCH(QPalette, scheme);
    const QPalette before = QApplication::palette();
    // QVERIFY and QCOMPARE return from the function when they fail. The guard puts the palette
    // back on those ways out too, so a failed row does not leave a dark scheme to later tests.
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QApplication::setPalette(scheme);
    const Palettes::OutlineTheme outlines;
    FolderPresetDialog dialog(m_grid, m_config.store, m_desktop.disk(), 1, 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    FolderList& list = *dialog.folderList();
    // The path label is empty until the folder changes, so without this move there would be no
    // text to measure.
    QVERIFY(moveTo(list, m_sub));

    const auto* label = dialog.findChild<PathLabel*>(QStringLiteral("LblPath"));
    // The picture is of the whole dialog, so the label's corner is mapped to the dialog's
    // coordinates first.
    const Palettes::Ink path =
        Palettes::inkIn(dialog.grab().toImage(), QRect(label->mapTo(&dialog, QPoint()), label->size()));
    // Checked before the contrast: a background other than the window colour would mean that the
    // wrong area was measured, and its contrast would tell nothing.
    QCOMPARE(path.background, scheme.color(QPalette::Window));
    QVERIFY2(
        path.contrast >= Colours::TextContrast,
        qPrintable(QStringLiteral("%1 on %2: %3").arg(path.ink.name(), path.background.name()).arg(path.contrast)));

    // Grabbed from the viewport and not from the list, because visualRect() answers in viewport
    // coordinates.
    const QImage rows = list.viewport()->grab().toImage();
    const QColor base = scheme.color(QPalette::Base);
    int measured = 0;
    for (int row = 0; row < list.count(); ++row) {
        const QModelIndex index = list.model()->index(row, 0);
        if (list.selectionModel()->isSelected(index))
            continue; // drawn on the selection's colour
        const QRectF icon = Palettes::firstDrawn(rows, list.visualRect(index), base);
        // The first thing drawn in a row should be its icon. An area wider than the icon size
        // would mean that the text was taken in as well, and the contrast would not be the icon's.
        QVERIFY2(!icon.isEmpty() && icon.width() <= list.iconSize().width(), qPrintable(list.entryText(row)));
        const Palettes::Ink ink = Palettes::inkIn(rows, icon, base);
        QVERIFY2(ink.contrast >= Colours::IconContrast,
                 qPrintable(QStringLiteral("%1: %2 on %3: %4")
                                .arg(list.entryText(row), ink.ink.name(), base.name())
                                .arg(ink.contrast)));
        ++measured;
    }
    // The selected row is skipped, so the loop could pass without having looked at anything. This
    // demands at least two measured icons.
    QVERIFY(measured >= 2);
}

void TestEditors::okButtonOfEveryPreset_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("okName");
    // Ten menus of eight buttons make 80 rows, one for each confirm button the dialog contains.
    for (int m = 1; m <= 10; ++m) {
        const QString letter = QString(QChar(u'a' + m - 1));
        for (int b = 0; b < 8; ++b) {
            // Menu 1 has no letter in its button names, but its box does have one. Menu 1, button
            // 0 gives "CmdName1" in "PicOKa"; menu 10, button 7 gives "CmdName8j" in "PicOKj".
            const QString ok = QStringLiteral("CmdName%1").arg(b + 1) + (m == 1 ? QString() : letter);
            QTest::addRow("%d%c %s", m, 'a' + b, qPrintable(ok)) << m << b << QStringLiteral("PicOK") + letter << ok;
        }
    }
}

void TestEditors::okButtonOfEveryPreset()
{
    QFETCH(int, menu);
    QFETCH(int, button);
    QFETCH(QString, box);
    QFETCH(QString, okName);
    // Passes the saves on to the real store while it notes their keys. The test can therefore
    // check the file's contents and the order of the writes in the same run.
    RecordingStore store(m_config.store);
    FolderPresetDialog dialog(m_grid, store, m_desktop.disk(), menu, button);
    // isVisible() is false for children of a window that is not shown, so the checks below need
    // the dialog on screen.
    dialog.show();

    const auto boxes = dialog.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^PicOK[a-j]$")));
    QCOMPARE(boxes.size(), 10);
    for (const QWidget* b : boxes)
        QVERIFY2(b->isVisible() == (b->objectName() == box), qPrintable(b->objectName()));
    // The letters run from b to j, as menu 1 uses none. Eight digits times ten endings, the bare
    // one included, give the 80 buttons counted below.
    const auto oks = dialog.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CmdName[1-8][b-j]?$")));
    QCOMPARE(oks.size(), 80);
    QPushButton* ok = nullptr;
    for (QPushButton* b : oks) {
        QVERIFY2(b->isVisible() == (b->objectName() == okName), qPrintable(b->objectName()));
        if (b->objectName() == okName)
            ok = b;
    }
    QVERIFY(ok);
    QCOMPARE(ok->parentWidget()->objectName(), box);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));

    QVERIFY(moveTo(*dialog.folderList(), m_sub));
    // Typed after the move, because a change of folder puts the new path into this box and would
    // overwrite the caption.
    dialog.customText()->setText(QStringLiteral("Preset ") + okName);
    QTest::mouseClick(ok, Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (int m = 1; m <= 10; ++m)
        for (int b = 0; b < 8; ++b) {
            // True for one of the 80 pairs. The other 79 have to be still empty, which shows that
            // the hidden buttons' presets were left alone.
            const bool chosen = m == menu && b == button;
            QCOMPARE(m_grid.presetCaption(m, b), chosen ? QStringLiteral("Preset ") + okName : QString());
            QCOMPARE(m_grid.presetPath(m, b), chosen ? m_sub : QString());
        }
    const QString section = KeyLayout::presetSection(menu);
    // The complete file: one section with two keys. An extra section or key would make the
    // comparison below fail.
    const IniCodec::Document expected{{section,
                                       {{KeyLayout::captionKey(menu, button), QStringLiteral("Preset ") + okName},
                                        {KeyLayout::pathKey(menu, button), m_sub}}}};
    QCOMPARE(fileDocument(m_config), expected);
    QCOMPARE(store.savedKeys(), QStringList({section + QLatin1Char('/') + KeyLayout::captionKey(menu, button),
                                             section + QLatin1Char('/') + KeyLayout::pathKey(menu, button)}));
    cleanup();
}

// Rows pair what the preset holds with whether the user browses. "missing" also covers a path that
// exists but is a file, and one that leads through a file.
void TestEditors::storedPathIsTheFolderThePresetGets_data()
{
    QTest::addColumn<QString>("held");    // the preset's folder when the dialog opens
    QTest::addColumn<bool>("browse");     // moved to "Documents" before OK
    QTest::addColumn<QString>("opensAt"); // where the folder list opens
    QTest::addColumn<bool>("missing");    // the folder is not there: the path label says so
    const QString gone = m_start + QStringLiteral("/gone");
    const QString file = m_start + QStringLiteral("/notes.txt");
    QTest::newRow("no folder, OK at once") << QString() << false << m_start << false;
    QTest::newRow("no folder, OK after browsing") << QString() << true << m_start << false;
    QTest::newRow("a folder, OK at once keeps it") << m_sub << false << m_sub << false;
    QTest::newRow("a folder, OK after browsing") << m_sub << true << m_sub << false;
    QTest::newRow("a folder that is gone keeps it") << gone << false << m_start << true;
    QTest::newRow("a folder that is gone, OK after browsing") << gone << true << m_start << true;
    QTest::newRow("a file, not a folder, is kept") << file << false << m_start << true;
    QTest::newRow("a path through a file is kept") << file + QStringLiteral("/inner") << false << m_start << true;
}

// OK stores the folder that the folder list shows, which is the folder the preset
// opens from then on, once the list was moved; a folder left alone stays as it
// was, even one that is not there now.
void TestEditors::storedPathIsTheFolderThePresetGets()
{
    QFETCH(QString, held);
    QFETCH(bool, browse);
    QFETCH(QString, opensAt);
    QFETCH(bool, missing);
    m_grid.setPresetCaption(10, 7, QStringLiteral("Old name"));
    m_grid.setPresetPath(10, 7, held);
    FolderPresetDialog dialog(m_grid, m_config.store, m_desktop.disk(), 10, 7);
    dialog.show();
    auto* lblPath = dialog.findChild<QLabel*>(QStringLiteral("LblPath"));
    QVERIFY(settled(*dialog.folderList()));
    QCOMPARE(dialog.folderList()->path(), opensAt);
    // Opening on the preset's folder is no change of folder: name and label stay
    // empty, but for a note on a folder that is not there.
    QCOMPARE(dialog.customText()->text(), QString());
    const QString note = held + QStringLiteral(" (not there now)");
    QCOMPARE(lblPath->text(), missing ? note : QString());

    // The target has to differ from the folder the list opened at, or there would be no change to
    // react to. Rows that open at m_sub go to "Documents", and those that open at m_start go to
    // m_sub.
    const QString documents = opensAt == m_sub ? m_start + QStringLiteral("/Documents") : m_sub;
    if (browse)
        QVERIFY(moveTo(*dialog.folderList(), documents));
    // Browsing replaces the note about a missing folder with the path reached. Without browsing,
    // the label stays as it was on opening.
    QCOMPARE(lblPath->text(), browse ? documents : missing ? note : QString());
    // The folder to be stored, in order of precedence: the one browsed to, the one the list opened
    // at if the preset had none, else the one held. For "gone" without browsing, the list shows
    // m_start but "gone" is stored.
    const QString folder = browse ? documents : held.isEmpty() ? opensAt : held;
    dialog.customText()->setText(QStringLiteral("Ten h"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName8j")), Qt::LeftButton);

    QCOMPARE(m_grid.presetPath(10, 7), folder);
    // What the next start reads is what the preset opens now.
    const auto stored = fileDocument(m_config).value(KeyLayout::presetSection(10));
    QCOMPARE(stored.value(KeyLayout::pathKey(10, 7)), folder);
    QCOMPARE(stored.value(KeyLayout::captionKey(10, 7)), QStringLiteral("Ten h"));
    cleanup();
}

// A folder slow to list (a network share waking up): OK before the list has
// read it stores the folder the list is going to, never where it started.
void TestEditors::okWhileTheFolderIsStillReadKeepsThatFolder()
{
    m_grid.setPresetPath(4, 1, m_sub);
    // Holds back the reading of this one folder. It is declared before the dialog, so it is
    // destroyed after it and its disk outlives the dialog that uses it.
    Stall stall(QFile::encodeName(m_sub));
    FolderPresetDialog dialog(m_grid, m_config.store, stall.disk(), 4, 1);
    dialog.show();
    // Waits until the read has really begun and is held. Pressing OK earlier could test a dialog
    // that had not yet asked for the folder.
    QTRY_COMPARE(stall.held(), 1);
    QTRY_COMPARE(dialog.folderList()->path(), m_start); // shows where it started meanwhile
    dialog.customText()->setText(QStringLiteral("Renamed"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(FolderPresetDialog::okButtonName(4, 1)), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The list still showed m_start when OK was pressed, so a dialog that stored the list's
    // visible path would fail here.
    QCOMPARE(m_grid.presetPath(4, 1), m_sub);
    QCOMPARE(fileDocument(m_config).value(KeyLayout::presetSection(4)).value(KeyLayout::pathKey(4, 1)), m_sub);
    cleanup();
}

// The program started in a folder whose disk then stopped answering: the dialog
// of an empty preset shows the home folder and its drive meanwhile.
void TestEditors::emptyPresetOpensAtHomeWhileTheCurrentFolderHangs()
{
    const QString homeFolder = m_tmp.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(homeFolder));
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(homeFolder));
    // Runs however the function ends, so the changed home folder does not reach the tests that
    // follow.
    const auto restore = qScopeGuard([&] { qputenv("HOME", home); });
    Stall current(QFile::encodeName(m_start)); // the current folder
    FolderPresetDialog dialog(m_grid, m_config.store, current.disk(), 2, 3);
    dialog.show();
    QTRY_COMPARE(dialog.folderList()->path(), homeFolder);
    QVERIFY(!dialog.driveList()->currentText().isEmpty());
    QCOMPARE(dialog.customText()->text(), QString()); // no change of folder
    // The arrow shows that the list does not present itself as busy, though the current folder is
    // still held back.
    QCOMPARE(dialog.folderList()->viewport()->cursor().shape(), Qt::ArrowCursor);
}

void TestEditors::deepPathIsCutInTheMiddle_data()
{
    QTest::addColumn<QString>("relative"); // under the temporary folder
    QTest::addColumn<bool>("whole");       // the folder's own name is shown whole
    // Builds "deep/Level 01/Level 02" and so on to "Level 12"; the numbers are padded to two
    // digits.
    QString deep = QStringLiteral("deep");
    for (int level = 1; level <= 12; ++level)
        deep += QStringLiteral("/Level %1").arg(level, 2, 10, QLatin1Char('0'));
    QTest::newRow("short") << QStringLiteral("deep") << true;
    QTest::newRow("deep") << deep + QStringLiteral("/Final Folder") << true;
    // A last name of 80 wide letters cannot fit by itself, so the name is cut as well. This row
    // checks just its final three letters, "end".
    QTest::newRow("deep, with a name wider than the label")
        << deep + QStringLiteral("/") + QString(80, QLatin1Char('W')) + QStringLiteral(" end") << false;
    // The slash in the closing tag separates folders, so this makes "<b>Not bold<" with "b>"
    // inside it, and the last name is "b>". The path as a whole still looks like markup to a label
    // or tooltip.
    QTest::newRow("deep, with a name like markup") << deep + QStringLiteral("/<b>Not bold</b>") << true;
}

void TestEditors::deepPathIsCutInTheMiddle()
{
    QFETCH(QString, relative);
    QFETCH(bool, whole);
    const QString path = m_tmp.path() + QLatin1Char('/') + relative;
    QVERIFY(QDir().mkpath(path));
    FolderPresetDialog dialog(m_grid, m_config.store, m_desktop.disk(), 1, 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(moveTo(*dialog.folderList(), path));

    auto* label = dialog.findChild<PathLabel*>(QStringLiteral("LblPath"));
    QVERIFY(label);
    // The text as drawn, perhaps shortened. text() has to go on returning the full path, which the
    // next check compares.
    const QString shown = label->shownText();
    QCOMPARE(label->text(), path);
    // A tooltip that looks like markup is shown as markup.
    QTextDocument tooltip;
    if (Qt::mightBeRichText(label->toolTip()))
        tooltip.setHtml(label->toolTip());
    else
        tooltip.setPlainText(label->toolTip());
    QCOMPARE(tooltip.toPlainText(), path);
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(), qPrintable(shown));
    // Measured and not taken from the table, because the length of the temporary folder's path
    // differs between machines. The path has to be shown uncut exactly when it fits.
    const bool fitsWhole = label->fontMetrics().horizontalAdvance(path) <= label->contentsRect().width();
    QCOMPARE(shown == path, fitsWhole);
    if (fitsWhole)
        return;
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    const QString name = path.section(QLatin1Char('/'), -1);
    // The path begins with a slash, so section 0 is empty and section 1 is the top folder:
    // "/tmp/abc/deep" gives "/tmp/". The cut text has to keep that beginning.
    const QString start = QLatin1Char('/') + path.section(QLatin1Char('/'), 1, 1) + QLatin1Char('/');
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    if (whole)
        QVERIFY2(shown.endsWith(QLatin1Char('/') + name), qPrintable(shown));
    else
        QVERIFY2(shown.endsWith(name.right(3)), qPrintable(shown));
}

void TestEditors::captionsAreStoredAsGiven_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("empty") << QString();
    QTest::newRow("only spaces") << QStringLiteral("   ");
    QTest::newRow("padded") << QStringLiteral("  Music  ");
    QTest::newRow("ampersands") << QStringLiteral("&Music && Films &");
    QTest::newRow("5000 characters") << QString(5000, QLatin1Char('W'));
    QTest::newRow("non-Latin and emoji") << QStringLiteral("Музыка 音楽 موسيقى 🎵");
    // Brackets, a line break and an equals sign are the INI format's own marks. Written unescaped,
    // this caption would come back as a section and a key.
    QTest::newRow("looks like a key") << QStringLiteral("[Data]\nMenu 01=x");
}

void TestEditors::captionsAreStoredAsGiven()
{
    QFETCH(QString, caption);
    FolderPresetDialog dialog(m_grid, m_config.store, m_desktop.disk(), 4, 0);
    dialog.show();
    dialog.customText()->setText(caption);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName1d")), Qt::LeftButton);
    // The caption is compared in three places: the grid, the store's answer and the parsed file. A
    // loss in writing or in reading thus cannot hide behind the value in memory.
    QCOMPARE(m_grid.presetCaption(4, 0), caption);
    QCOMPARE(m_config.stored(KeyLayout::presetSection(4), KeyLayout::captionKey(4, 0)), caption);
    QCOMPARE(fileDocument(m_config).value(KeyLayout::presetSection(4)).value(KeyLayout::captionKey(4, 0)), caption);
    cleanup();
}

// One row per dialog. Several other _data slots call this function to get the same table, so a
// column or row added here reaches their tests too.
void TestEditors::folderChangeReplacesTheTypedCaption_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("Choose Directory") << Kind::Preset;
    QTest::newRow("Add New or Modify Menu Item") << Kind::Caption;
    QTest::newRow("Replace Menu Item") << Kind::Replace;
}

void TestEditors::folderChangeReplacesTheTypedCaption()
{
    QFETCH(Kind, kind);
    m_grid.setMenuCaption(3, QStringLiteral("Old"));
    auto dialog = make(kind);
    dialog->show();
    QLineEdit* text = dialog->customText();
    QTest::keyClicks(text, QStringLiteral("Typed first"));
    FolderList* dir = dialog->folderList();
    // Subfolders follow the current folder's row in sorted order, so + 1 is "Documents" and + 2 is
    // "Pictures & Films". The folder is read in the background, hence the waiting comparison that
    // follows.
    dir->activateRow(dir->currentFolderRow() + 2); // "Pictures & Films", after "Documents"
    QTRY_COMPARE(text->text(), m_sub);
    if (kind == Kind::Preset)
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LblPath"))->text(), m_sub);

    // Second half: the last change wins. A caption typed after the folder change is kept, while
    // the preset still gets the folder chosen before.
    text->clear();
    QTest::keyClicks(text, QStringLiteral("Typed after"));
    const QString confirm = kind == Kind::Preset ? QStringLiteral("CmdName3c") : QStringLiteral("CmdName3");
    QTest::mouseClick(dialog->findChild<QPushButton*>(confirm), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    if (kind == Kind::Preset) {
        QCOMPARE(m_grid.presetCaption(3, 2), QStringLiteral("Typed after"));
        QCOMPARE(m_config.stored(KeyLayout::presetSection(3), KeyLayout::captionKey(3, 2)),
                 QStringLiteral("Typed after"));
        QCOMPARE(m_config.stored(KeyLayout::presetSection(3), KeyLayout::pathKey(3, 2)), m_sub);
    } else {
        QCOMPARE(m_grid.menuCaption(3), QStringLiteral("Typed after"));
    }
    cleanup();
}

void TestEditors::cancelChangesNothing_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("how");
    for (const auto& [kind, name] :
         {std::pair{Kind::Preset, "Choose Directory"}, {Kind::Caption, "Add/Modify"}, {Kind::Replace, "Replace"}}) {
        QTest::addRow("%s, Cancel", name) << kind << QStringLiteral("cancel");
        QTest::addRow("%s, close box", name) << kind << QStringLiteral("close");
        QTest::addRow("%s, Escape then Enter", name) << kind << QStringLiteral("keys");
    }
}

void TestEditors::cancelChangesNothing()
{
    QFETCH(Kind, kind);
    QFETCH(QString, how);
    // Fills the grid but saves nothing, so the file's absence can be checked at the end and a
    // single changed value shows in the snapshot.
    fill(m_grid);
    const QStringList before = snapshot(m_grid);
    auto dialog = make(kind, 1, 0); // the first confirm button of all is the one shown
    dialog->show();
    // Both the folder and the text are changed first, so that there is something for Cancel to
    // discard.
    QVERIFY(moveTo(*dialog->folderList(), m_sub));
    dialog->customText()->setText(QStringLiteral("Something typed"));

    if (how == QStringLiteral("cancel")) {
        QPushButton* cancel = dialog->findChild<QPushButton*>(QStringLiteral("CmdCancel"));
        QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    } else if (how == QStringLiteral("close")) {
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
    } else {
        // No default and no cancel button: neither key does anything, wherever the focus is.
        QApplication::setActiveWindow(dialog.get());
        // Without an active window focusWidget() may be null, and the key clicks below would have
        // no target.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        dialog->customText()->setFocus();
        QTest::keyClick(dialog->customText(), Qt::Key_Return);
        // The keypad's Enter is a key of its own in Qt and arrives with the keypad modifier, so it
        // is tried apart from Return.
        QTest::keyClick(dialog->customText(), Qt::Key_Enter, Qt::KeypadModifier);
        dialog->folderList()->setFocus();
        QTest::keyClick(dialog->folderList(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->customText()->text(), QStringLiteral("Something typed"));
    }
    QCOMPARE(snapshot(m_grid), before);
    QVERIFY(!QFile::exists(m_config.file()));
    QVERIFY(m_desktop.messages.isEmpty());
    cleanup();
}

void TestEditors::unreadableDriveIsUndoneSilently_data() { folderChangeReplacesTheTypedCaption_data(); }

void TestEditors::unreadableDriveIsUndoneSilently()
{
    QFETCH(Kind, kind);
    auto dialog = make(kind);
    dialog->show();
    DriveList* drives = dialog->driveList();
    FolderList* dir = dialog->folderList();
    QVERIFY(settled(*dir));
    // Index 0 leads to m_start, index 1 to a folder that does not exist, and index 2 to
    // "Documents". Fixed entries keep the test independent of the machine's real drives.
    drives->setVolumes(
        {{QStringLiteral("/"), QString(), m_start},
         {QStringLiteral("/vantrel-no-medium"), QStringLiteral("EMPTY"), QStringLiteral("/vantrel-no-medium")},
         {m_tmp.path() + QStringLiteral("/start/Documents"), QStringLiteral("STICK"), m_start + "/Documents"}});
    drives->setDriveOf(dir->path());
    QCOMPARE(drives->currentIndex(), 0);
    dialog->customText()->setText(QStringLiteral("typed"));
    // Created after the setup, so it counts just the folder changes that the key presses cause.
    QSignalSpy moved(dir, &FolderList::pathChanged);

    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down); // picks the volume without a medium
    // The choice is undone once the folder has proved unreadable, so the test waits for the index
    // to return to 0. After that the folder, text, messages and path label are all checked to be
    // unchanged.
    QTRY_COMPARE(drives->currentIndex(), 0);
    QCOMPARE(dir->path(), m_start);
    QCOMPARE(dialog->customText()->text(), QStringLiteral("typed"));
    QCOMPARE(moved.count(), 0);
    QVERIFY(m_desktop.messages.isEmpty());
    if (kind == Kind::Preset)
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("LblPath"))->text().isEmpty());

    QTest::keyClick(drives, Qt::Key_End); // a readable volume: the folder list goes to its folder
    QCOMPARE(drives->currentIndex(), 2);
    QTRY_COMPARE(dir->path(), m_start + QStringLiteral("/Documents"));
    QCOMPARE(dialog->customText()->text(), m_start + QStringLiteral("/Documents"));

    dir->setPath(m_start); // walking the folder list off a volume shows the volume it reached
    QTRY_COMPARE(drives->currentIndex(), 0);
}

void TestEditors::folderListOpensWithItsParentAndSubfoldersInView_data() { folderChangeReplacesTheTypedCaption_data(); }

// The list finds its folder before the dialog gives it its size; once shown, the
// folder it starts at still has its parent above it and its subfolders below.
void TestEditors::folderListOpensWithItsParentAndSubfoldersInView()
{
    QFETCH(Kind, kind);
    // More subfolders than the list has rows, so it has to scroll.
    const QString crowded = m_tmp.path() + QStringLiteral("/crowded");
    for (int i = 0; i < 20; ++i)
        QVERIFY(QDir().mkpath(crowded + QStringLiteral("/folder %1").arg(i, 2, 10, QLatin1Char('0'))));
    // The dialog takes the current folder as its start, so it is changed just for make(). It is
    // set back at once, before later checks can fail and leave it changed for other tests.
    QVERIFY(QDir::setCurrent(crowded));
    auto dialog = make(kind);
    QVERIFY(QDir::setCurrent(m_start));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const FolderList* list = dialog->folderList();
    QCOMPARE(list->path(), crowded);
    const int current = list->currentFolderRow();
    // A row above the current folder is its parent and a row below is its first subfolder. Both
    // have to exist before their positions can be checked.
    QVERIFY(current > 0 && current + 1 < list->count());
    const QRect view = list->viewport()->rect();
    for (int row : {current - 1, current, current + 1}) {
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(view.contains(shown), qPrintable(list->entryText(row) + QStringLiteral(" is out of view")));
    }
}

void TestEditors::tabOrderStartsAtTheDriveList_data() { folderChangeReplacesTheTypedCaption_data(); }

void TestEditors::listsAreNamedForScreenReaders_data() { folderChangeReplacesTheTypedCaption_data(); }

void TestEditors::listsAreNamedForScreenReaders()
{
    QFETCH(Kind, kind);
    auto dialog = make(kind, 7, 4);
    // A drop-down list's name is its current entry; it is named by its label
    // (beside the frame it stands in).
    QStringList labels;
    // relations() yields pairs of an accessible object and its relation. The names are gathered in
    // a list because more than one label may be tied to the control.
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(dialog->driveList())->relations(QAccessible::Label))
        labels << label->text(QAccessible::Name);
    QVERIFY2(labels.contains(QStringLiteral("Drive")), qPrintable(labels.join(u'|')));
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog->folderList())->text(QAccessible::Name),
             QStringLiteral("Folder"));
}

void TestEditors::tabOrderStartsAtTheDriveList()
{
    QFETCH(Kind, kind);
    auto dialog = make(kind, 7, 4);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const QString confirm = kind == Kind::Preset ? QStringLiteral("CmdName5g") : QStringLiteral("CmdName7");
    // Records where the focus lands on opening, then after each of four Tabs, which gives five
    // names. Hidden confirm buttons must not appear among them.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({QStringLiteral("Drive1"), QStringLiteral("Dir1"), QStringLiteral("TxtCustom"),
                                   confirm, QStringLiteral("CmdCancel")}));
}

void TestEditors::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("confirm");
    // Kept as an int and cast back to Qt::Key where it is pressed.
    QTest::addColumn<int>("key");
    for (const auto& [kind, name] :
         {std::pair{Kind::Preset, "Choose Directory"}, {Kind::Caption, "Add/Modify"}, {Kind::Replace, "Replace"}}) {
        for (const auto& [key, keyName] : {std::pair{int(Qt::Key_Return), "Return"}, {int(Qt::Key_Enter), "Enter"}}) {
            QTest::addRow("%s, %s on the confirm button", name, keyName) << kind << true << key;
            QTest::addRow("%s, %s on Cancel", name, keyName) << kind << false << key;
        }
    }
}

void TestEditors::enterPressesTheFocusedButton()
{
    QFETCH(Kind, kind);
    QFETCH(bool, confirm);
    QFETCH(int, key);
    auto dialog = make(kind, 6, 3);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    dialog->customText()->setText(QStringLiteral("By Enter"));
    const QString confirmName = kind == Kind::Preset ? QStringLiteral("CmdName4f") : QStringLiteral("CmdName6");
    auto* button = dialog->findChild<QPushButton*>(confirm ? confirmName : QStringLiteral("CmdCancel"));
    // The focus decides here: Return presses the button that has it, while cancelChangesNothing()
    // shows that Return in the text box or the folder list does nothing.
    button->setFocus();
    QCOMPARE(QApplication::focusWidget(), button);

    QTest::keyClick(button, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(confirm ? QDialog::Accepted : QDialog::Rejected));
    // The grid was left empty, so after Cancel the caption has to be empty still and not "By
    // Enter".
    const QString expected = confirm ? QStringLiteral("By Enter") : QString();
    QCOMPARE(kind == Kind::Preset ? m_grid.presetCaption(6, 3) : m_grid.menuCaption(6), expected);
    cleanup();
}

void TestEditors::accessKeysReachOnlyTheShownButtons_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Choose Directory, Alt+O") << Kind::Preset << QChar(u'O') << int(QDialog::Accepted);
    QTest::newRow("Choose Directory, Alt+C") << Kind::Preset << QChar(u'C') << int(QDialog::Rejected);
    QTest::newRow("Add/Modify, Alt+N") << Kind::Caption << QChar(u'N') << int(QDialog::Accepted);
    QTest::newRow("Replace, Alt+N") << Kind::Replace << QChar(u'N') << int(QDialog::Accepted);
    QTest::newRow("Replace, Alt+C") << Kind::Replace << QChar(u'C') << int(QDialog::Rejected);
}

// The preset dialog alone contains 80 confirm buttons, most of them hidden. The key has to press
// the shown one, which the result and the grid entry of menu 9 prove.
void TestEditors::accessKeysReachOnlyTheShownButtons()
{
    QFETCH(Kind, kind);
    QFETCH(QChar, key);
    QFETCH(int, result);
    auto dialog = make(kind, 9, 5);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    dialog->customText()->setText(QStringLiteral("By key"));
    QTest::keyClick(QApplication::focusWidget(), key.toLatin1(), Qt::AltModifier);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
    const bool accepted = result == QDialog::Accepted;
    if (kind == Kind::Preset)
        QCOMPARE(m_grid.presetCaption(9, 5), accepted ? QStringLiteral("By key") : QString());
    else
        QCOMPARE(m_grid.menuCaption(9), accepted ? QStringLiteral("By key") : QString());
    cleanup();
}

void TestEditors::captionWidthLimit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("named"); // the menu caption it gives
    const QString exact = captionOfExactlyTheLimit();
    QVERIFY2(!exact.isEmpty(), "no caption of exactly 2400 twips found: is Liberation Serif installed?");
    QCOMPARE(CaptionWidth::twips(exact), 2400.0);
    // Counts up to the largest number that still fits: if 9 fit and 10 do not, it ends at 9. The
    // last two rows then stand on either side of the limit.
    int ampersands = 1;
    while (CaptionWidth::fits(QString(ampersands + 1, QLatin1Char('&'))))
        ++ampersands;

    QTest::newRow("empty") << QString() << true << QStringLiteral("Untitled");
    QTest::newRow("only spaces") << QStringLiteral("    ") << true << QStringLiteral("    ");
    QTest::newRow("exactly 2400 twips") << exact << true << exact;
    QTest::newRow("one letter more") << exact + QLatin1Char('x') << false << QString();
    // As many letters as in the next row, yet this one is accepted and that one refused: the limit
    // is on the drawn width, not on the number of letters.
    QTest::newRow("40 narrow letters") << QString(40, QLatin1Char('i')) << true << QString(40, QLatin1Char('i'));
    QTest::newRow("40 wide letters") << QString(40, QLatin1Char('W')) << false << QString();
    QTest::newRow("ampersands that fit, all drawn")
        << QString(ampersands, QLatin1Char('&')) << true << QString(ampersands, QLatin1Char('&'));
    QTest::newRow("one ampersand more") << QString(ampersands + 1, QLatin1Char('&')) << false << QString();
}

void TestEditors::captionWidthLimit()
{
    QFETCH(QString, caption);
    QFETCH(bool, accepted);
    QFETCH(QString, named);
    for (Kind kind : {Kind::Caption, Kind::Replace}) {
        fill(m_grid);
        m_grid.setMenuCaption(3, QStringLiteral("Old"));
        auto dialog = make(kind);
        dialog->show();
        QCOMPARE(dialog->customText()->text(), QStringLiteral("Old"));
        dialog->customText()->setText(caption);
        QPushButton* name = dialog->findChild<QPushButton*>(QStringLiteral("CmdName3"));
        QCOMPARE(name->text(), QStringLiteral("&Name"));
        QTest::mouseClick(name, Qt::LeftButton);
        if (accepted) {
            QVERIFY(!dialog->isVisible());
            QCOMPARE(m_grid.menuCaption(3), named);
            QVERIFY(m_desktop.messages.isEmpty());
            // The one difference between the two dialogs on success: Replace empties the menu's
            // presets, while the caption dialog keeps them.
            QCOMPARE(m_grid.presetCaption(3, 0), kind == Kind::Replace ? QString() : QStringLiteral("Caption 3a"));
            // Section and key are spelled out here instead of being taken from KeyLayout, so a
            // change in the stored names is noticed.
            QCOMPARE(m_config.stored(QStringLiteral("Data"), QStringLiteral("Menu 03")), named);
        } else {
            // A refusal leaves everything as it was: the dialog stays open with the typed text,
            // grid and file are untouched, and one message appears that belongs to the dialog.
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->customText()->text(), caption);
            QCOMPARE(m_grid.menuCaption(3), QStringLiteral("Old"));
            QCOMPARE(m_grid.presetCaption(3, 0), QStringLiteral("Caption 3a"));
            QCOMPARE(m_grid.presetPath(3, 7), QStringLiteral("/data/3h"));
            QVERIFY(!QFile::exists(m_config.file()));
            QCOMPARE(m_desktop.messages.size(), 1);
            QCOMPARE(m_desktop.messages.at(0).text,
                     QStringLiteral("Too many characters in menu caption. Please modify."));
            QCOMPARE(m_desktop.messages.at(0).owner.data(), dialog.get());
        }
        // Needed between the two kinds within one row: the second pass counts messages from zero
        // and expects no file.
        cleanup();
    }
}

// Choose Directory is left out, because captions of presets are not held to the menu's width;
// captionsAreStoredAsGiven() stores one of 5000 characters.
void TestEditors::deepFolderIsRefusedUntilShortened_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("Add New or Modify Menu Item") << Kind::Caption;
    QTest::newRow("Replace Menu Item") << Kind::Replace;
}

void TestEditors::deepFolderIsRefusedUntilShortened()
{
    QFETCH(Kind, kind);
    const QString deep = m_start + QStringLiteral("/Projects/Customers/Northwind/Invoices/2024");
    QVERIFY(QDir().mkpath(deep));
    // A precondition of the test: if the path did fit, the first click would be accepted and
    // nothing would be refused.
    QVERIFY(!CaptionWidth::fits(deep));
    auto dialog = make(kind, 6);
    dialog->show();
    QVERIFY(moveTo(*dialog->folderList(), deep));
    QCOMPARE(dialog->customText()->text(), deep);
    QPushButton* name = dialog->findChild<QPushButton*>(QStringLiteral("CmdName6"));
    QTest::mouseClick(name, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_desktop.messages.size(), 1);
    QCOMPARE(dialog->customText()->text(), deep);

    dialog->customText()->setText(QStringLiteral("Invoices"));
    QTest::mouseClick(name, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(m_grid.menuCaption(6), QStringLiteral("Invoices"));
    // Still the one message from the first click, so the shortened caption was accepted without
    // another.
    QCOMPARE(m_desktop.messages.size(), 1);
    cleanup();
}

void TestEditors::replaceEmptiesSixteenKeysOfItsMenuOnly_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<bool>("configured");
    QTest::newRow("menu 4, configured before") << 4 << true;
    QTest::newRow("menu 10, never set") << 10 << false;
}

void TestEditors::replaceEmptiesSixteenKeysOfItsMenuOnly()
{
    QFETCH(int, menu);
    QFETCH(bool, configured);
    if (configured) {
        fill(m_grid);
        Registry registry(m_config.store);
        registry.Appname = KeyLayout::application();
        // The next menu is stored too, so the file comparison can show that Replace leaves a
        // neighbour alone. That needs a menu below 10; the configured row uses 4, and so 5.
        for (int m : {menu, menu + 1}) {
            registry.Section = KeyLayout::presetSection(m);
            for (int b = 0; b < 8; ++b) {
                // Registry works through its fields: application, section, key and setting are set
                // first, and RegSave() then writes them. Fields left alone, such as the section in
                // this loop, carry over to the next save.
                registry.Key = KeyLayout::captionKey(m, b);
                registry.Setting = m_grid.presetCaption(m, b);
                registry.RegSave();
                registry.Key = KeyLayout::pathKey(m, b);
                registry.Setting = m_grid.presetPath(m, b);
                registry.RegSave();
            }
        }
        registry.Section = KeyLayout::dataSection();
        registry.Key = KeyLayout::menuCaptionKey(4);
        registry.Setting = QStringLiteral("Old four");
        registry.RegSave();
    }
    IniCodec::Document expected = fileDocument(m_config);
    QStringList before = snapshot(m_grid);

    // Wrapped around the store after the setup has written to it, so it records nothing but the
    // dialog's own saves.
    RecordingStore store(m_config.store);
    ReplaceMenuDialog dialog(m_grid, store, m_desktop, menu, m_grid.menuCaption(menu));
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("LblCaution"))->text(),
             QStringLiteral("CAUTION: Using \"Replace\" will clear all existing button settings for the selected "
                            "menu item.  Use \"Add/Modify\" to change caption and retain settings."));
    dialog.customText()->setText(QStringLiteral("Fresh start"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName%1").arg(menu)), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());

    // The expected order of saving: eight captions, eight paths, then the menu's caption. The
    // emptied keys stay in the file with empty values; they are not removed.
    QStringList order;
    IniCodec::Section emptied;
    for (int b = 0; b < 8; ++b) {
        order << KeyLayout::presetSection(menu) + QLatin1Char('/') + KeyLayout::captionKey(menu, b);
        emptied.insert(KeyLayout::captionKey(menu, b), QString());
    }
    for (int b = 0; b < 8; ++b) {
        order << KeyLayout::presetSection(menu) + QLatin1Char('/') + KeyLayout::pathKey(menu, b);
        emptied.insert(KeyLayout::pathKey(menu, b), QString());
    }
    order << KeyLayout::dataSection() + QLatin1Char('/') + KeyLayout::menuCaptionKey(menu);
    QCOMPARE(store.savedKeys(), order);
    QCOMPARE(store.batches, QList<qsizetype>{17}); // one save: no kill can leave the menu half cleared
    // Replaces the menu's whole section. The line after it creates the data section if there is
    // none yet, as in the row for menu 10.
    expected.insert(KeyLayout::presetSection(menu), emptied);
    expected[KeyLayout::dataSection()].insert(KeyLayout::menuCaptionKey(menu), QStringLiteral("Fresh start"));
    QCOMPARE(fileDocument(m_config), expected);

    QCOMPARE(m_grid.menuCaption(menu), QStringLiteral("Fresh start"));
    // Menu 4 starts at 3 * 17 = 51 and menu 10 at 153. The first entry is the menu's caption, and
    // the 16 after it are the presets that Replace empties.
    const qsizetype first = (menu - 1) * 17; // where the menu's values start in the snapshot
    before[first] = QStringLiteral("Fresh start");
    for (int i = 1; i <= 16; ++i)
        before[first + i] = QString();
    QCOMPARE(snapshot(m_grid), before);
    cleanup();
}

void TestEditors::captionDialogSavesTheCaptionAndLeavesPresetsAlone()
{
    fill(m_grid);
    QStringList expected = snapshot(m_grid);
    RecordingStore store(m_config.store);
    MenuCaptionDialog dialog(m_grid, store, m_desktop, 8, m_grid.menuCaption(8));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New or Modify Menu Item"));
    QCOMPARE(dialog.customText()->text(), QStringLiteral("Menu item 8"));
    // The pattern takes several digits so that "CmdName10" is found as well, which makes ten
    // buttons, one per menu.
    const auto names = dialog.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CmdName\\d+$")));
    QCOMPARE(names.size(), 10);
    for (const QPushButton* b : names)
        QCOMPARE(b->isVisible(), b->objectName() == QStringLiteral("CmdName8"));
    dialog.customText()->setText(QStringLiteral("  Spaced &Eight  "));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName8")), Qt::LeftButton);
    // Entry 119 is the caption of menu 8, the one value that may differ. Its outer spaces and the
    // ampersand have to survive.
    expected[7 * 17] = QStringLiteral("  Spaced &Eight  ");
    QCOMPARE(snapshot(m_grid), expected);
    // Saved at once, so that it outlives a session that ends without a close request.
    QCOMPARE(store.savedKeys(),
             QStringList{KeyLayout::dataSection() + QLatin1Char('/') + KeyLayout::menuCaptionKey(8)});
    // The grid was filled but never saved, so the file holds this single key and none of the
    // presets.
    const IniCodec::Document saved{
        {QStringLiteral("Data"), {{QStringLiteral("Menu 08"), QStringLiteral("  Spaced &Eight  ")}}}};
    QCOMPARE(fileDocument(m_config), saved);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the class, since Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
