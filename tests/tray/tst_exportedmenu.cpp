// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/openfolder.h"
#include "settings/presetgrid.h"
#include "shared/fakedesktop.h"
#include "tray/exportedmenu.h"
#include "tray/traypopup.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace
{
QString label(const TrayBus::MenuLayoutItem& item)
{
    if (item.properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
        return QStringLiteral("-");
    return item.properties.value(QStringLiteral("label")).toString();
}

QStringList labels(const QList<TrayBus::MenuLayoutItem>& items)
{
    QStringList all;
    for (const TrayBus::MenuLayoutItem& item : items)
        all.append(label(item));
    return all;
}

const QStringList TopLabels = [] {
    QStringList top;
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        top.append(QStringLiteral("Menu_%1").arg(menu));
    return top + QStringList{QStringLiteral("-"), QStringLiteral("_Help"), QStringLiteral("_Configure"),
                             QStringLiteral("-"), QStringLiteral("E_xit") + QString(51, QLatin1Char(' '))};
}();

// The tray menu over a grid whose captions are set after the menu was made, as
// the bus sees it.
struct Exported
{
    PresetGrid grid;
    FakeDesktop desktop;
    FolderOpen open{desktop, nullptr};
    std::unique_ptr<TrayPopup> popup = std::make_unique<TrayPopup>(grid, open);
    ExportedMenu menu{popup->popupMenu(), [this] {
                          if (popup)
                              popup->refreshCaptions();
                      }};

    Exported()
    {
        for (int m = 1; m <= Preset::MenuCount; ++m) {
            grid.setMenuCaption(m, QStringLiteral("Menu&%1").arg(m));
            for (int b = 0; b < Preset::ButtonCount; ++b)
                grid.setPresetCaption(m, b, QStringLiteral("Preset ") + Preset::suffix(m, b));
        }
    }
    TrayBus::MenuLayoutItem top(int depth = -1) { return menu.layout(0, depth, {}); }

    // Renames menu 3 and waits until that change has been announced: the menu
    // announces from one zero-time timer, so whatever it still owed from before
    // has gone out by then, ahead of the change or with it.
    bool announceAChange(const QSignalSpy& announced, const QString& caption)
    {
        const qsizetype before = announced.size();
        grid.setMenuCaption(3, caption);
        return menu.prepare() && QTest::qWaitFor([&] { return announced.size() > before; });
    }
};
} // namespace

class TestExportedMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void busLabel_data();
    void busLabel();
    void layoutHasTheCurrentCaptionsWithoutAnOpening();
    void blankEntriesAreNamedForScreenReaders_data();
    void blankEntriesAreNamedForScreenReaders();
    void depthAndNamesLimitTheAnswer();
    void changesAreAnnouncedOncePerBurst();
    void changedEntriesAnnounceWhatTheyNowShow();
    void submenusAReadLeftWithoutEntriesAreAnnounced();
    void withdrawnMenuIsEmptyAndTakesNoClicks();
    void choosingRunsTheEntryAfterTheCallerReturns();
    void menuGoneLeavesAnEmptyMenu();
};

void TestExportedMenu::busLabel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("label");
    QTest::newRow("access key") << QStringLiteral("&Help") << QStringLiteral("_Help");
    QTest::newRow("ampersand drawn") << QStringLiteral("R&&D") << QStringLiteral("R&D");
    QTest::newRow("underscore drawn") << QStringLiteral("snake_case") << QStringLiteral("snake__case");
    QTest::newRow("trailing ampersand") << QStringLiteral("more &") << QStringLiteral("more &");
    QTest::newRow("drawn, then key") << QStringLiteral("&&&x") << QStringLiteral("&_x");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blanks kept") << QStringLiteral("  two  ") << QStringLiteral("  two  ");
}

void TestExportedMenu::busLabel()
{
    QFETCH(QString, caption);
    QFETCH(QString, label);
    QCOMPARE(ExportedMenu::busLabel(caption), label);
}

void TestExportedMenu::layoutHasTheCurrentCaptionsWithoutAnOpening()
{
    Exported e;
    const TrayBus::MenuLayoutItem top = e.top();
    QCOMPARE(top.id, 0);
    QCOMPARE(labels(top.children), TopLabels);
    for (int m = 1; m <= Preset::MenuCount; ++m) {
        const TrayBus::MenuLayoutItem& submenu = top.children.at(m - 1);
        QCOMPARE(submenu.properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
        QCOMPARE(submenu.children.size(), Preset::ButtonCount);
        QCOMPARE(label(submenu.children.at(2)), QStringLiteral("Preset ") + Preset::suffix(m, 2));
    }
    // Numbers stay what they were.
    QCOMPARE(e.top().children.at(4).children.at(7).id, top.children.at(4).children.at(7).id);

    e.grid.setPresetCaption(2, 2, QStringLiteral("New_2c"));
    QCOMPARE(label(e.top().children.at(1).children.at(2)), QStringLiteral("New__2c"));
}

void TestExportedMenu::blankEntriesAreNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("description"); // none: no such property
    QTest::newRow("empty") << QString() << "Empty preset 4g";
    QTest::newRow("blanks") << "   "
                            << "Empty preset 4g";
    QTest::newRow("a caption") << "Films" << QString();
}

// The label stays what the menu shows; a screen reader reads the entry's
// description, the name the window gives the same preset.
void TestExportedMenu::blankEntriesAreNamedForScreenReaders()
{
    QFETCH(QString, caption);
    QFETCH(QString, description);
    Exported e;
    e.grid.setPresetCaption(4, 6, caption);
    const TrayBus::MenuLayoutItem entry = e.top().children.at(3).children.at(6);
    QCOMPARE(label(entry), caption);
    QCOMPARE(entry.properties.value(QStringLiteral("accessible-desc")).toString(), description);
    QCOMPARE(entry.properties.contains(QStringLiteral("accessible-desc")), !description.isEmpty());
}

void TestExportedMenu::depthAndNamesLimitTheAnswer()
{
    Exported e;
    const TrayBus::MenuLayoutItem shallow = e.top(1);
    QCOMPARE(shallow.children.size(), TopLabels.size());
    QVERIFY(shallow.children.at(0).children.isEmpty());
    QVERIFY(e.top(0).children.isEmpty());

    const int second = shallow.children.at(1).id;
    const TrayBus::MenuLayoutItem submenu = e.menu.layout(second, -1, {QStringLiteral("label")});
    QCOMPARE(submenu.id, second);
    QCOMPARE(submenu.properties.keys(), QStringList{QStringLiteral("label")});
    QCOMPARE(submenu.children.size(), Preset::ButtonCount);

    const int help = shallow.children.at(11).id;
    const TrayBus::MenuItemPropertiesList found = e.menu.properties({help, 9999}, {});
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().properties.value(QStringLiteral("label")).toString(), QStringLiteral("_Help"));
}

void TestExportedMenu::changesAreAnnouncedOncePerBurst()
{
    Exported e;
    e.top();
    QSignalSpy announced(&e.menu, &ExportedMenu::layoutChanged);
    QTRY_COMPARE(announced.size(), 1); // the captions the first read copied
    announced.clear();
    const uint before = e.menu.revision();

    e.grid.setMenuCaption(3, QStringLiteral("Third"));
    e.grid.setPresetCaption(3, 0, QStringLiteral("First of three"));
    QVERIFY(e.menu.prepare());
    QVERIFY(!e.menu.prepare()); // nothing new
    QTRY_COMPARE(announced.size(), 1);
    QVERIFY(e.menu.revision() > before);
    QCOMPARE(announced.first().at(0).toUInt(), e.menu.revision());
    QCOMPARE(announced.first().at(1).toInt(), 0);
    QVERIFY(e.announceAChange(announced, QStringLiteral("Third, again")));
    QCOMPARE(announced.size(), 2); // the burst once, then the later change
    QCOMPARE(announced.last().at(0).toUInt(), e.menu.revision());
}

// A host may read only the tree's shape again after a change and keep the
// captions it read before: the changed entries' properties go out by themselves.
void TestExportedMenu::changedEntriesAnnounceWhatTheyNowShow()
{
    Exported e;
    const TrayBus::MenuLayoutItem top = e.top();
    QSignalSpy announced(&e.menu, &ExportedMenu::layoutChanged);
    QTRY_COMPARE(announced.size(), 1);
    QSignalSpy updated(&e.menu, &ExportedMenu::propertiesChanged);

    e.grid.setMenuCaption(3, QStringLiteral("Renamed"));
    e.grid.setPresetCaption(3, 0, QStringLiteral("First_of three"));
    QVERIFY(e.menu.prepare());
    QTRY_COMPARE(updated.size(), 1);
    QHash<int, QString> labels;
    for (const TrayBus::MenuItemProperties& p : updated.first().at(0).value<TrayBus::MenuItemPropertiesList>())
        labels.insert(p.id, p.properties.value(QStringLiteral("label")).toString());
    const QHash<int, QString> expected = {{top.children.at(2).id, QStringLiteral("Renamed")},
                                          {top.children.at(2).children.at(0).id, QStringLiteral("First__of three")}};
    QCOMPARE(labels, expected);
    for (const TrayBus::MenuItemKeys& lost : updated.first().at(1).value<TrayBus::MenuItemKeysList>())
        QVERIFY(!lost.names.contains(QStringLiteral("label")));
    QTRY_COMPARE(announced.size(), 2);

    // An entry back at a default value names the property it no longer has.
    QAction* help = e.popup->popupMenu()->actions().at(11);
    help->setEnabled(false);
    QTRY_COMPARE(updated.size(), 2);
    const auto disabled = updated.last().at(0).value<TrayBus::MenuItemPropertiesList>();
    QCOMPARE(disabled.size(), 1);
    QCOMPARE(disabled.first().properties.value(QStringLiteral("enabled")), QVariant(false));
    help->setEnabled(true);
    QTRY_COMPARE(updated.size(), 3);
    const auto lost = updated.last().at(1).value<TrayBus::MenuItemKeysList>();
    QCOMPARE(lost.size(), 1);
    QCOMPARE(lost.first().id, top.children.at(11).id);
    QVERIFY(lost.first().names.contains(QStringLiteral("enabled")));

    // Nothing to update in a withdrawn menu; the host reads it whole when it comes back.
    e.menu.setOffered(false);
    e.grid.setMenuCaption(3, QStringLiteral("Again"));
    e.menu.prepare();
    QTRY_COMPARE(announced.size(), 5);
    QCOMPARE(updated.size(), 3);
}

// A host that reads one level at a time learns of each submenu's entries before
// it opens the submenu, so that it knows the submenu's size when it places it.
void TestExportedMenu::submenusAReadLeftWithoutEntriesAreAnnounced()
{
    Exported e;
    e.top();
    QSignalSpy announced(&e.menu, &ExportedMenu::layoutChanged);
    QTRY_COMPARE(announced.size(), 1); // the captions the first read copied
    announced.clear();

    // Read whole, nothing is left to announce: a later change goes out alone.
    e.top();
    QVERIFY(e.announceAChange(announced, QStringLiteral("Third")));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().at(1).toInt(), 0);
    announced.clear();

    // Read one level deep: each of the ten submenus, and nothing else.
    const TrayBus::MenuLayoutItem shallow = e.top(1);
    QList<int> submenus;
    for (int m = 1; m <= Preset::MenuCount; ++m)
        submenus.append(shallow.children.at(m - 1).id);
    QTRY_COMPARE(announced.size(), Preset::MenuCount);
    QList<int> parents;
    for (const QList<QVariant>& signal : std::as_const(announced)) {
        QCOMPARE(signal.at(0).toUInt(), e.menu.revision()); // the tree is as it was read
        parents.append(signal.at(1).toInt());
    }
    QCOMPARE(parents, submenus);
    announced.clear();

    // The host reads each of them one level deep: the entries are there, and the
    // entries have no submenus to announce in turn.
    for (int id : std::as_const(submenus))
        QCOMPARE(e.menu.layout(id, 1, {}).children.size(), Preset::ButtonCount);
    QVERIFY(e.announceAChange(announced, QStringLiteral("Third, again")));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().at(1).toInt(), 0);
    announced.clear();

    // A withdrawn menu has no submenus to read.
    e.menu.setOffered(false);
    QTRY_COMPARE(announced.size(), 1);
    announced.clear();
    e.top(1);
    QVERIFY(e.announceAChange(announced, QStringLiteral("Third, withdrawn")));
    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.first().at(1).toInt(), 0);
}

void TestExportedMenu::withdrawnMenuIsEmptyAndTakesNoClicks()
{
    Exported e;
    const int help = e.top().children.at(11).id;
    QSignalSpy announced(&e.menu, &ExportedMenu::layoutChanged);
    QSignalSpy chosen(e.popup.get(), &TrayPopup::helpRequested);

    e.menu.setOffered(false);
    QVERIFY(e.top().children.isEmpty());
    QVERIFY(e.menu.properties({help}, {}).isEmpty());
    QVERIFY(!e.menu.choose(help));
    QTRY_VERIFY(!announced.isEmpty());

    e.menu.setOffered(true);
    const TrayBus::MenuLayoutItem top = e.top();
    QCOMPARE(labels(top.children), TopLabels);
    // A choice runs in the turn after it was made: once a later one has run, the
    // click on the withdrawn menu would have, too.
    QVERIFY(e.menu.choose(top.children.at(1).children.at(2).id));
    QTRY_COMPARE(e.desktop.opens.size(), 1);
    QVERIFY(chosen.isEmpty());
}

void TestExportedMenu::choosingRunsTheEntryAfterTheCallerReturns()
{
    Exported e;
    const TrayBus::MenuLayoutItem top = e.top();
    QSignalSpy help(e.popup.get(), &TrayPopup::helpRequested);

    QVERIFY(e.menu.choose(top.children.at(11).id));
    QVERIFY(help.isEmpty());
    QTRY_COMPARE(help.size(), 1);

    QVERIFY(!e.menu.choose(top.children.at(0).id));  // a submenu
    QVERIFY(!e.menu.choose(top.children.at(10).id)); // a separator
    QVERIFY(!e.menu.choose(0));
    QVERIFY(!e.menu.choose(-1));

    QVERIFY(e.menu.choose(top.children.at(1).children.at(2).id));
    QTRY_COMPARE(e.desktop.opens.size(), 1);
}

void TestExportedMenu::menuGoneLeavesAnEmptyMenu()
{
    Exported e;
    const int help = e.top().children.at(11).id;
    e.popup.reset();
    QVERIFY(e.top().children.isEmpty());
    QVERIFY(!e.menu.choose(help));
}

QTEST_MAIN(TestExportedMenu)
#include "tst_exportedmenu.moc"
