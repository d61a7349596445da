// SPDX-License-Identifier: GPL-3.0-or-later
#include "captionwidth.h"
#include "drivelist.h"
#include "fakedesktop.h"
#include "folderlist.h"
#include "fonts.h"
#include "frmdirselect.h"
#include "frmdirselect2.h"
#include "frmdirselect3.h"
#include "inicodec.h"
#include "presetgrid.h"
#include "recordingstore.h"
#include "registry.h"
#include "tempconfig.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace
{
enum class Kind
{
    Preset,  // Choose Directory
    Caption, // Add New or Modify Menu Item
    Replace, // Replace Menu Item
};

IniCodec::Document fileDocument(const TempConfig& config) { return IniCodec::parse(config.fileBytes()); }

// Every menu caption and preset of a grid, to see that nothing changed.
QStringList snapshot(const PresetGrid& grid)
{
    QStringList values;
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        values << grid.menuCaption(m);
        for (int b = 0; b < Preset::ButtonCount; ++b)
            values << grid.presetCaption(m, b) << grid.presetPath(m, b);
    }
    return values;
}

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
    const QString letters = QStringLiteral("xaeoWX.n");
    for (QChar first : letters)
        for (QChar second : letters)
            for (int p = 1; p < 80; ++p)
                for (int q = 0; q < 80; ++q) {
                    const QString caption = QString(p, first) + QString(q, second);
                    if (CaptionWidth::twips(caption) == CaptionWidth::LimitTwips)
                        return caption;
                    if (CaptionWidth::twips(caption) > CaptionWidth::LimitTwips)
                        break;
                }
    return {};
}
} // namespace

Q_DECLARE_METATYPE(Kind)

class TestEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void okButtonOfEveryPreset_data();
    void okButtonOfEveryPreset();
    void storedPathIsTheFolderThePresetGets_data();
    void storedPathIsTheFolderThePresetGets();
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
    void accessKeysReachOnlyTheShownButtons_data();
    void accessKeysReachOnlyTheShownButtons();
    void fontsAndColoursOfTheLayout_data();
    void fontsAndColoursOfTheLayout();

    void captionWidthIsTheReferenceWidth_data();
    void captionWidthIsTheReferenceWidth();
    void captionWidthLimit_data();
    void captionWidthLimit();
    void deepFolderIsRefusedUntilShortened_data();
    void deepFolderIsRefusedUntilShortened();
    void replaceEmptiesSixteenKeysOfItsMenuOnly_data();
    void replaceEmptiesSixteenKeysOfItsMenuOnly();
    void captionDialogLeavesPresetsAndStoreAlone();

private:
    std::unique_ptr<BrowseDialog> make(Kind kind, int menu = 3, int button = 2);

    QTemporaryDir m_tmp;
    QString m_start; // the process's current folder: where every folder list starts
    QString m_sub;   // a subfolder of it
    PresetGrid m_grid;
    TempConfig m_config;
    FakeDesktop m_desktop;
};

void TestEditors::initTestCase()
{
    Fonts::registerSubstitutions();
    QVERIFY(m_tmp.isValid());
    m_start = m_tmp.path() + QStringLiteral("/start");
    m_sub = m_start + QStringLiteral("/Pictures & Films");
    QVERIFY(QDir().mkpath(m_sub));
    QVERIFY(QDir().mkpath(m_start + QStringLiteral("/Documents")));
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
    QFile::remove(m_config.file());
    m_desktop.messages.clear();
}

std::unique_ptr<BrowseDialog> TestEditors::make(Kind kind, int menu, int button)
{
    switch (kind) {
    case Kind::Preset:
        return std::make_unique<FrmDirSelect2>(m_grid, m_config.store, menu, button);
    case Kind::Caption:
        return std::make_unique<FrmDirSelect>(m_grid, m_desktop, menu, m_grid.menuCaption(menu));
    case Kind::Replace:
        return std::make_unique<FrmDirSelect3>(m_grid, m_config.store, m_desktop, menu, m_grid.menuCaption(menu));
    }
    return {};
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
    QCOMPARE(QFontInfo(control->font()).family(), family);
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->palette().color(QPalette::WindowText) == QColor(0, 0, 255), blue);
}

void TestEditors::okButtonOfEveryPreset_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("okName");
    for (int m = 1; m <= 10; ++m) {
        const QString letter = QString(QChar(u'a' + m - 1));
        for (int b = 0; b < 8; ++b) {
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
    RecordingStore store(m_config.store);
    FrmDirSelect2 dialog(m_grid, store, menu, button);
    dialog.show();

    const auto boxes = dialog.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^PicOK[a-j]$")));
    QCOMPARE(boxes.size(), 10);
    for (const QWidget* b : boxes)
        QVERIFY2(b->isVisible() == (b->objectName() == box), qPrintable(b->objectName()));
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

    dialog.folderList()->setPath(m_sub);
    dialog.customText()->setText(QStringLiteral("Preset ") + okName);
    QTest::mouseClick(ok, Qt::LeftButton);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    for (int m = 1; m <= 10; ++m)
        for (int b = 0; b < 8; ++b) {
            const bool chosen = m == menu && b == button;
            QCOMPARE(m_grid.presetCaption(m, b), chosen ? QStringLiteral("Preset ") + okName : QString());
            QCOMPARE(m_grid.presetPath(m, b), chosen ? m_sub : QString());
        }
    const QString section = KeyLayout::presetSection(menu);
    const IniCodec::Document expected{{section,
                                       {{KeyLayout::captionKey(menu, button), QStringLiteral("Preset ") + okName},
                                        {KeyLayout::pathKey(menu, button), m_sub}}}};
    QCOMPARE(fileDocument(m_config), expected);
    QCOMPARE(store.savedKeys(), QStringList({section + QLatin1Char('/') + KeyLayout::captionKey(menu, button),
                                             section + QLatin1Char('/') + KeyLayout::pathKey(menu, button)}));
    cleanup();
}

void TestEditors::storedPathIsTheFolderThePresetGets_data()
{
    QTest::addColumn<bool>("browse");
    QTest::newRow("OK before the folder list moved") << false;
    QTest::newRow("OK after moving the folder list") << true;
}

void TestEditors::storedPathIsTheFolderThePresetGets()
{
    QFETCH(bool, browse);
    FrmDirSelect2 dialog(m_grid, m_config.store, 10, 7);
    dialog.show();
    const QString folder = browse ? m_sub : m_start;
    if (browse)
        QVERIFY(dialog.folderList()->setPath(m_sub));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("LblPath"))->text(), browse ? m_sub : QString());
    dialog.customText()->setText(QStringLiteral("Ten h"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName8j")), Qt::LeftButton);

    QCOMPARE(m_grid.presetPath(10, 7), folder);
    // What the next start reads is what the preset opens now.
    QCOMPARE(m_config.stored(KeyLayout::presetSection(10), KeyLayout::pathKey(10, 7)), folder);
    QCOMPARE(m_config.stored(KeyLayout::presetSection(10), KeyLayout::captionKey(10, 7)), QStringLiteral("Ten h"));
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
    QTest::newRow("looks like a key") << QStringLiteral("[Data]\nMenu 01=x");
}

void TestEditors::captionsAreStoredAsGiven()
{
    QFETCH(QString, caption);
    FrmDirSelect2 dialog(m_grid, m_config.store, 4, 0);
    dialog.show();
    dialog.customText()->setText(caption);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName1d")), Qt::LeftButton);
    QCOMPARE(m_grid.presetCaption(4, 0), caption);
    QCOMPARE(m_config.stored(KeyLayout::presetSection(4), KeyLayout::captionKey(4, 0)), caption);
    QCOMPARE(fileDocument(m_config).value(KeyLayout::presetSection(4)).value(KeyLayout::captionKey(4, 0)), caption);
    cleanup();
}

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
    dir->activateRow(dir->currentFolderRow() + 2); // "Pictures & Films", after "Documents"
    QCOMPARE(text->text(), m_sub);
    if (kind == Kind::Preset)
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LblPath"))->text(), m_sub);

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
    fill(m_grid);
    const QStringList before = snapshot(m_grid);
    auto dialog = make(kind, 1, 0); // the first confirm button of all is the one shown
    dialog->show();
    QVERIFY(dialog->folderList()->setPath(m_sub));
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
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        dialog->customText()->setFocus();
        QTest::keyClick(dialog->customText(), Qt::Key_Return);
        QTest::keyClick(dialog->customText(), Qt::Key_Enter, Qt::KeypadModifier);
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
    drives->setVolumes(
        {{QStringLiteral("/"), QString(), m_start},
         {QStringLiteral("/vantrel-no-medium"), QStringLiteral("EMPTY"), QStringLiteral("/vantrel-no-medium")},
         {m_tmp.path() + QStringLiteral("/start/Documents"), QStringLiteral("STICK"), m_start + "/Documents"}});
    drives->setDriveOf(dir->path());
    QCOMPARE(drives->currentIndex(), 0);
    dialog->customText()->setText(QStringLiteral("typed"));
    QSignalSpy moved(dir, &FolderList::pathChanged);

    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_Down); // picks the volume without a medium
    QCOMPARE(drives->currentIndex(), 0);
    QCOMPARE(dir->path(), m_start);
    QCOMPARE(dialog->customText()->text(), QStringLiteral("typed"));
    QCOMPARE(moved.count(), 0);
    QVERIFY(m_desktop.messages.isEmpty());
    if (kind == Kind::Preset)
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("LblPath"))->text().isEmpty());

    QTest::keyClick(drives, Qt::Key_End); // a readable volume: the folder list goes to its folder
    QCOMPARE(drives->currentIndex(), 2);
    QCOMPARE(dir->path(), m_start + QStringLiteral("/Documents"));
    QCOMPARE(dialog->customText()->text(), m_start + QStringLiteral("/Documents"));

    dir->setPath(m_start); // walking the folder list off a volume shows the volume it reached
    QCOMPARE(drives->currentIndex(), 0);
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
    QVERIFY(QDir::setCurrent(crowded));
    auto dialog = make(kind);
    QVERIFY(QDir::setCurrent(m_start));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const FolderList* list = dialog->folderList();
    QCOMPARE(list->path(), crowded);
    const int current = list->currentFolderRow();
    QVERIFY(current > 0 && current + 1 < list->count());
    const QRect view = list->viewport()->rect();
    for (int row : {current - 1, current, current + 1}) {
        const QRect shown = list->visualRect(list->model()->index(row, 0));
        QVERIFY2(view.contains(shown), qPrintable(list->entryText(row) + QStringLiteral(" is out of view")));
    }
}

void TestEditors::tabOrderStartsAtTheDriveList_data() { folderChangeReplacesTheTypedCaption_data(); }

void TestEditors::tabOrderStartsAtTheDriveList()
{
    QFETCH(Kind, kind);
    auto dialog = make(kind, 7, 4);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    const QString confirm = kind == Kind::Preset ? QStringLiteral("CmdName5g") : QStringLiteral("CmdName7");
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({QStringLiteral("Drive1"), QStringLiteral("Dir1"), QStringLiteral("TxtCustom"),
                                   confirm, QStringLiteral("CmdCancel")}));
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

// The limit is a drawn width at the 96 dpi reference, where Times New Roman 8.25 pt
// is 11 px: a font given in pixels measures the same on every screen. This runs at
// scale 1 and again at scale 2, where a measure that followed the screen's pixels
// or dots per inch would come out larger.
void TestEditors::captionWidthIsTheReferenceWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("menu name") << QStringLiteral("Document Folders");
    QTest::newRow("wide letters") << QString(12, QLatin1Char('W'));
    QTest::newRow("ampersands, all drawn") << QStringLiteral("&&&&");
    QTest::newRow("access key") << QStringLiteral("&Sound Files");
    QTest::newRow("deep path") << QStringLiteral("/home/user/Projects/Customers/Invoices");
}

void TestEditors::captionWidthIsTheReferenceWidth()
{
    QFETCH(QString, caption);
    QFont reference(QStringLiteral("Times New Roman"));
    reference.setPixelSize(11);
    const double expected = QFontMetricsF(reference).horizontalAdvance(caption) * 15.0;
    QVERIFY(expected > 0.0);
    QCOMPARE(CaptionWidth::twips(caption), expected);
    QCOMPARE(CaptionWidth::fits(caption), expected <= 2400.0);
}

void TestEditors::captionWidthLimit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("named"); // the menu caption it gives
    const QString exact = captionOfExactlyTheLimit();
    QVERIFY2(!exact.isEmpty(), "no caption of exactly 2400 twips found: is Liberation Serif installed?");
    QCOMPARE(CaptionWidth::twips(exact), 2400.0);
    int ampersands = 1;
    while (CaptionWidth::fits(QString(ampersands + 1, QLatin1Char('&'))))
        ++ampersands;

    QTest::newRow("empty") << QString() << true << QStringLiteral("Untitled");
    QTest::newRow("only spaces") << QStringLiteral("    ") << true << QStringLiteral("    ");
    QTest::newRow("exactly 2400 twips") << exact << true << exact;
    QTest::newRow("one letter more") << exact + QLatin1Char('x') << false << QString();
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
            QCOMPARE(m_grid.presetCaption(3, 0), kind == Kind::Replace ? QString() : QStringLiteral("Caption 3a"));
        } else {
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
        cleanup();
    }
}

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
    QVERIFY(!CaptionWidth::fits(deep));
    auto dialog = make(kind, 6);
    dialog->show();
    QVERIFY(dialog->folderList()->setPath(deep));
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
        for (int m : {menu, menu + 1}) {
            registry.Section = KeyLayout::presetSection(m);
            for (int b = 0; b < 8; ++b) {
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

    RecordingStore store(m_config.store);
    FrmDirSelect3 dialog(m_grid, store, m_desktop, menu, m_grid.menuCaption(menu));
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("LblCaution"))->text(),
             QStringLiteral("CAUTION: Using \"Replace\" will clear all existing button settings for the selected "
                            "menu item.  Use \"Add/Modify\" to change caption and retain settings."));
    dialog.customText()->setText(QStringLiteral("Fresh start"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName%1").arg(menu)), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());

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
    QCOMPARE(store.savedKeys(), order);
    expected.insert(KeyLayout::presetSection(menu), emptied); // the menu caption in "Data" waits for the main window
    QCOMPARE(fileDocument(m_config), expected);

    QCOMPARE(m_grid.menuCaption(menu), QStringLiteral("Fresh start"));
    const qsizetype first = (menu - 1) * 17; // where the menu's values start in the snapshot
    before[first] = QStringLiteral("Fresh start");
    for (int i = 1; i <= 16; ++i)
        before[first + i] = QString();
    QCOMPARE(snapshot(m_grid), before);
    cleanup();
}

void TestEditors::captionDialogLeavesPresetsAndStoreAlone()
{
    fill(m_grid);
    QStringList expected = snapshot(m_grid);
    FrmDirSelect dialog(m_grid, m_desktop, 8, m_grid.menuCaption(8));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add New or Modify Menu Item"));
    QCOMPARE(dialog.customText()->text(), QStringLiteral("Menu item 8"));
    const auto names = dialog.findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^CmdName\\d+$")));
    QCOMPARE(names.size(), 10);
    for (const QPushButton* b : names)
        QCOMPARE(b->isVisible(), b->objectName() == QStringLiteral("CmdName8"));
    dialog.customText()->setText(QStringLiteral("  Spaced &Eight  "));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName8")), Qt::LeftButton);
    expected[7 * 17] = QStringLiteral("  Spaced &Eight  ");
    QCOMPARE(snapshot(m_grid), expected);
    QVERIFY(!QFile::exists(m_config.file()));
}

QTEST_MAIN(TestEditors)
#include "tst_editors.moc"
