// SPDX-License-Identifier: GPL-3.0-or-later
// The windows in each shipped language: their captions are the catalogue's, and
// no text is cut off by the fixed layout. The same checks run on the English
// windows, which must pass as they always did.
//
// VANTREL_PSEUDO=1 runs them under a pseudo-translation instead (every text 40 %
// longer and accented): nothing may be cut off then either, and the texts that
// end in "…" are listed. VANTREL_GRABS=<folder> keeps a picture of every window.
#include "desktop/openfolder.h"
#include "editors/folderpresetdialog.h"
#include "editors/menucaptiondialog.h"
#include "editors/replacemenudialog.h"
#include "help/aboutbox.h"
#include "help/helpviewer.h"
#include "i18n/translations.h"
#include "look/captionwidth.h"
#include "look/fonts.h"
#include "look/textfit.h"
#include "mainwindow/folderfixture.h"
#include "settings/presetgrid.h"
#include "shared/fakedesktop.h"
#include "shared/tempconfig.h"
#include "tray/traypopup.h"
#include "widgets/presetbutton.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

namespace
{
enum class Window
{
    Main,
    MenuCaption,
    FolderPreset,
    MenuReplace,
    Help,
    About,
};

// Every text of the program's own contexts, 40 % longer and with its letters
// accented; access keys, placeholders, line breaks and leading blanks kept.
class PseudoTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Qt takes a translator that has loaded no file for an empty one. This one makes up its texts
    // in translate(), so it has to deny that.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // The null string tells Qt that there is no translation, so its own texts stay as they
        // are.
        if (QByteArray(context).startsWith('Q'))
            return {}; // Qt's own
        const QString text = QString::fromUtf8(source);
        // The two strings pair up by position, so they have to be of the same length: c is at 6 in
        // plain and becomes the ç at 6 in accented.
        static const QString plain = QStringLiteral("aeiouycnAEIOUYCN");
        static const QString accented = QStringLiteral("áéíóúýçñÁÉÍÓÚÝÇÑ");
        QString out;
        for (QChar c : text) {
            // Whatever is not in the list, such as "&", digits and line breaks, passes unchanged.
            const qsizetype at = plain.indexOf(c);
            out += at < 0 ? c : accented.at(at);
        }
        // Blanks at either end do not count, or a text padded with them would grow by far more
        // than 40 % of what is read.
        const qsizetype body = QString(text).trimmed().size();
        // Long texts grow by words, so that they wrap as a real translation would.
        const QString piece = body > 30 ? QStringLiteral(" lóŕém") : QStringLiteral("ë");
        QString filler;
        // Two fifths of the length, in whole pieces: 10 characters get four "ë", while 40 need 16
        // and get three pieces of 6, which makes 18. One or two characters give 0 and stay as long
        // as they were.
        while (filler.size() < body * 2 / 5)
            filler += piece;
        // Added at the end, so that leading blanks and the access key keep their places.
        return out + filler;
    }
};

QString shown(QString text)
{
    // An access key's "&" is not drawn; "&&" draws one.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Only now that each "&&" is set aside as \x01, or both its signs would go: "A && &B" becomes
    // "A & B".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The labels of the window whose text was cut short with "…", as "name: whole text".
QStringList elided(QWidget& window)
{
    QStringList found;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // A label without the property gives an empty string here and counts as shown whole.
        const QString whole = label->property(TextFit::ElidedFrom).toString();
        if (!whole.isEmpty())
            found << QStringLiteral("%1: \"%2\" shows as \"%3\"").arg(label->objectName(), whole, label->text());
    }
    return found;
}

// The access key of a text: the character after a single "&", or none.
QChar accessKey(const QString& text)
{
    // Stops one short of the end, so an "&" that ends the text marks nothing.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // Lower case, as Alt+H reaches "&Hide" and "&hide" alike and the two have to count as one
        // key.
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        // Without this step the second sign of "Save && Exit" would be taken to mark the blank
        // after it.
        ++i; // "&&" draws one "&"
    }
    return {};
}

// The texts among texts that share an access key with another, as "key: text / text".
QStringList sharedAccessKeys(const QStringList& texts)
{
    QMap<QChar, QStringList> byKey;
    for (const QString& text : texts) {
        if (const QChar key = accessKey(text); !key.isNull())
            byKey[key] << text;
    }
    QStringList shared;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        if (it.value().size() > 1)
            shared << QStringLiteral("%1: %2").arg(it.key(), it.value().join(QStringLiteral(" / ")));
    }
    return shared;
}

// Within the window (its controls and its menu bar's titles) and within each of
// its menus, the access keys that more than one text has.
QStringList sharedAccessKeys(QWidget& window)
{
    QStringList windowTexts;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isHidden() || qobject_cast<PresetButton*>(w))
            continue; // the user's captions have no access keys of the program's
        // An "&" works as an access key only where something answers to it: a label passes the key
        // on to its buddy, so one without a buddy is left out.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            windowTexts << button->text();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            windowTexts << label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            windowTexts << box->title();
        else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions())
                windowTexts << action->text();
        }
    }
    QStringList shared = sharedAccessKeys(windowTexts);
    // The keys in a menu only work while it is open, so each menu is judged by itself and may use
    // a letter the window uses as well.
    for (QMenu* menu : window.findChildren<QMenu*>()) {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        }
        for (const QString& line : sharedAccessKeys(texts))
            shared << menu->objectName() + QStringLiteral(" ") + line;
    }
    return shared;
}

// Every text of the window that its box cuts off, as "name: text".
QStringList clipped(QWidget& window)
{
    QStringList found;
    const auto report = [&](const QWidget* w, const QString& text, const QString& why) {
        // One arg() with all four strings fills the places in a single pass, so a "%1" inside a
        // caption is printed as it is.
        found << QStringLiteral("%1 (%2): \"%3\" %4")
                     .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), text, why);
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        // isHidden() is about the widget itself, not its parents, so a label on a page that is not
        // shown is still measured.
        if (w->isHidden())
            continue; // laid out hidden: the Name buttons of the other menu items, the measuring label
        const QFontMetrics metrics(w->font());
        QString text;
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* action : bar->actions()) {
                const QRect at = bar->actionGeometry(action);
                if (at.isEmpty() || !bar->rect().contains(at))
                    report(w, action->text(), QStringLiteral("is not on the menu bar"));
            }
            continue;
        }
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            text = box->title();
            // The title stands 6 px in, with 2 px either side of it.
            if (!text.isEmpty() && metrics.horizontalAdvance(shown(text)) + 10 > box->width())
                report(w, text, QStringLiteral("is wider than its frame"));
        } else if (qobject_cast<PresetButton*>(w)) {
            continue; // the user's captions
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            const QStyle* style = button->style();
            // What the style leaves for the text: 80 px less a margin of 6 and a frame of 2 on
            // either side is 70.
            const int room = button->width() - style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) -
                             2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            if (metrics.horizontalAdvance(shown(text)) > room)
                report(w, text, QStringLiteral("is wider than its button"));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (text.isEmpty())
                continue;
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    report(w, text, QStringLiteral("runs past the bottom of its box"));
            } else {
                // With no flags a line break counts as one, so a text of two lines needs the
                // height of both.
                const QSize need = metrics.size(0, text);
                const QRect room = label->contentsRect();
                if (need.width() > room.width() || need.height() > room.height())
                    report(w, text, QStringLiteral("does not fit its box"));
            }
        } else {
            continue;
        }
        // Reached only by the widgets whose text was measured above. geometry() is in the parent's
        // coordinates, as is the parent's rect(), so the two can be compared directly. Direct
        // children of the window are left out of this check.
        const QWidget* parent = w->parentWidget();
        if (parent && parent != &window && !parent->rect().contains(w->geometry()))
            report(w, text, QStringLiteral("sticks out of %1").arg(parent->objectName()));
    }
    // The help page's red "IMPORTANT: " lies over its paragraph's leading blanks.
    for (QLabel* important : window.findChildren<QLabel*>(QStringLiteral("LblImportant"))) {
        auto* paragraph = important->parentWidget()->findChild<QLabel*>(QStringLiteral("LblAddModifyExplain3"));
        const QString text = paragraph->text();
        // What trimmed() takes away is taken to be at the front, which holds as long as the
        // paragraph does not end in blanks. With 24 of them before the text this yields those 24.
        const QString blanks = text.left(text.size() - QString(text).trimmed().size());
        // The word is measured with its trailing blank, so a gap is left before the paragraph
        // begins.
        if (QFontMetrics(paragraph->font()).horizontalAdvance(blanks) <
            QFontMetrics(important->font()).horizontalAdvance(important->text()))
            report(important, important->text(), QStringLiteral("covers the start of its paragraph"));
    }
    return found;
}

// Does nothing unless VANTREL_GRABS names a folder. The scale is part of the file name, so runs at
// different densities do not overwrite each other.
void keepPicture(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VANTREL_GRABS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QStringLiteral("%1/%2-scale%3.png").arg(folder, name).arg(window.devicePixelRatioF()));
}
} // namespace

class TstTranslatedLayouts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void windows_data();
    void windows();
    void trayMenu_data();
    void trayMenu();
    void captionLimit_data();
    void captionLimit();

private:
    void useLanguage(const QString& language);
    // Being set is enough, whatever the value: VANTREL_PSEUDO=0 turns it on too.
    bool pseudo() const { return qEnvironmentVariableIsSet("VANTREL_PSEUDO"); }

    // These members live as long as the test object. What a row changes in them reaches the next
    // row, unless it is put back as captionLimit() does.
    TempConfig m_config;
    FakeDesktop m_desktop;
    PresetGrid m_grid;
};

void TstTranslatedLayouts::initTestCase()
{
    Fonts::registerSubstitutions();
    // Menus are counted from 1. An empty name is what makes menu 3 read "Untitled" in
    // captionLimit().
    for (int menu = 1; menu <= Preset::MenuCount; ++menu)
        m_grid.nameMenu(menu, QString());
}

// Runs after each row, whether it passed or not, so the next starts without a translation. It
// finds the translators as children of the application, so one installed for a test has to be
// given that parent.
void TstTranslatedLayouts::cleanup()
{
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Has to run before the window is built, so the texts looked up while building it are the
// translated ones. An empty language installs nothing and leaves the English source texts; under
// VANTREL_PSEUDO the language is not looked at.
void TstTranslatedLayouts::useLanguage(const QString& language)
{
    if (pseudo()) {
        QCoreApplication::installTranslator(new PseudoTranslator(QCoreApplication::instance()));
        return;
    }
    if (!language.isEmpty())
        QCOMPARE(Translations::install(*QCoreApplication::instance(), language), language);
}

void TstTranslatedLayouts::windows_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("captions"); // object name, then the caption it shows, in pairs

    const auto rows = [](const char* language, const QStringList& main, const QStringList& menuCaption,
                         const QStringList& folderPreset, const QStringList& menuReplace, const QStringList& help,
                         const QStringList& about) {
        // Row names have to differ between languages: the empty language is tagged en, which gives
        // "en about box" beside "de about box".
        const QString tag =
            QString::fromLatin1(language).isEmpty() ? QStringLiteral("en") : QString::fromLatin1(language);
        // The return type is spelled out because a lambda would otherwise try to return a copy,
        // and the values streamed in below have to go into the row itself.
        const auto row = [&](const char* name) -> QTestData& {
            return QTest::newRow(qPrintable(tag + QLatin1Char(' ') + QLatin1String(name)));
        };
        row("main window") << QString::fromLatin1(language) << Window::Main << main;
        row("menu caption dialog") << QString::fromLatin1(language) << Window::MenuCaption << menuCaption;
        row("folder preset dialog") << QString::fromLatin1(language) << Window::FolderPreset << folderPreset;
        row("menu replace dialog") << QString::fromLatin1(language) << Window::MenuReplace << menuReplace;
        row("help viewer") << QString::fromLatin1(language) << Window::Help << help;
        row("about box") << QString::fromLatin1(language) << Window::About << about;
    };
    // An empty name stands for the window's title. Any other is an object name that windows()
    // looks up, so a name that no control has fails the row.
    rows("",
         {"CmdExit", "E&xit", "CmdHide1", "&Hide", "mnuOptions", "&Settings", "mnuHelp1", "H&elp", "mnuHide",
          "&Hide on Startup"},
         {"", "Add New or Modify Menu Item", "FrameCustom", "Create Custom Name:", "CmdName3", "&Name"},
         {"", "Choose Directory", "FrameCustom", "Name Button:", "CmdCancel", "&Cancel"},
         {"", "Replace Menu Item", "Label1", "- AND / OR -"},
         {"", "Vantrel Help", "LblMenuItems", "Using Vantrel", "CmdStart", "&Back"},
         {"", "About Vantrel", "lblVersion", "Version 1.03"});
    rows("de",
         {"CmdExit", "&Beenden", "CmdHide1", "&Ausblenden", "mnuOptions", "&Einstellungen", "mnuHelp1", "&Hilfe",
          "mnuHide", "Beim &Start ausblenden"},
         {"", "Gruppe hinzufügen oder ändern", "FrameCustom", "Eigenen Namen vergeben:", "CmdName3", "&Benennen"},
         {"", "Ordner wählen", "FrameCustom", "Schaltfläche benennen:", "CmdCancel", "&Abbrechen"},
         {"", "Gruppe ersetzen", "Label1", "- UND / ODER -"},
         {"", "Vantrel-Hilfe", "LblMenuItems", "Vantrel benutzen", "CmdStart", "&Zurück"},
         {"", "Über Vantrel", "lblVersion", "Version 1.03", "Lbl1998", "2024 Die Vantrel-Entwickler", "LblRights",
          "Lizenziert unter der GPL-3.0-or-later."});
    rows("fr",
         {"CmdExit", "&Quitter", "CmdHide1", "&Masquer", "mnuOptions", "&Paramètres", "mnuHelp1", "A&ide", "mnuHide",
          "&Masquer au démarrage"},
         {"", "Ajouter ou modifier un menu", "FrameCustom", "Nom personnalisé\u00a0:", "CmdName3", "&Nommer"},
         {"", "Choisir le dossier", "FrameCustom", "Nom du bouton\u00a0:", "CmdCancel", "&Annuler"},
         {"", "Remplacer un menu", "Label1", "- ET / OU -"},
         {"", "Aide de Vantrel", "LblMenuItems", "Utiliser Vantrel", "CmdStart", "&Retour"},
         {"", "À propos de Vantrel", "lblVersion", "Version 1.03", "Lbl1998", "2024 L’équipe de Vantrel", "LblRights",
          "Sous licence GPL-3.0-or-later."});
}

void TstTranslatedLayouts::windows()
{
    QFETCH(QString, language);
    QFETCH(Window, window);
    QFETCH(QStringList, captions);
    // Only the rows with no language run under the pseudo-translation, once for each window.
    if (pseudo() && !language.isEmpty())
        QSKIP("the pseudo-translation stands in for every language at once");
    useLanguage(language);

    FolderFixture folder;
    // Holds each window but the main one, and deletes it at the end. For the main window it stays
    // empty, as start() only hands out a reference.
    std::unique_ptr<QWidget> made;
    QWidget* shownWindow = nullptr;
    switch (window) {
    case Window::Main:
        shownWindow = &folder.start();
        break;
    case Window::MenuCaption:
        made = std::make_unique<MenuCaptionDialog>(m_grid, m_config.store, m_desktop, 3, m_grid.menuCaption(3));
        // clipped() passes over hidden widgets, so the button is shown by hand to have its caption
        // measured.
        made->findChild<QWidget*>(QStringLiteral("CmdName3"))->show();
        break;
    case Window::FolderPreset:
        made = std::make_unique<FolderPresetDialog>(m_grid, m_config.store, m_desktop.disk(), 1, 0);
        break;
    case Window::MenuReplace:
        made = std::make_unique<ReplaceMenuDialog>(m_grid, m_config.store, m_desktop, 3, m_grid.menuCaption(3));
        made->findChild<QWidget*>(QStringLiteral("CmdName3"))->show();
        break;
    case Window::Help:
        made = std::make_unique<HelpViewer>();
        break;
    case Window::About:
        made = std::make_unique<AboutBox>(m_desktop);
        break;
    }
    if (made)
        shownWindow = made.get();
    shownWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(shownWindow));

    if (!pseudo()) {
        for (qsizetype i = 0; i + 1 < captions.size(); i += 2) {
            const QString& name = captions.at(i);
            const QString& caption = captions.at(i + 1);
            if (name.isEmpty()) {
                QCOMPARE(shownWindow->windowTitle(), caption);
            } else if (auto* menu = shownWindow->findChild<QMenu*>(name)) {
                QCOMPARE(menu->title(), caption);
            } else if (auto* action = shownWindow->findChild<QAction*>(name)) {
                QCOMPARE(action->text(), caption);
            } else if (auto* button = shownWindow->findChild<QAbstractButton*>(name)) {
                QCOMPARE(button->text(), caption);
            } else if (auto* box = shownWindow->findChild<QGroupBox*>(name)) {
                QCOMPARE(box->title(), caption);
            } else if (auto* label = shownWindow->findChild<QLabel*>(name)) {
                QCOMPARE(label->text(), caption);
            } else {
                // A name found as none of these types fails the row, so that a renamed control
                // cannot go unchecked.
                QFAIL(qPrintable(QStringLiteral("no control %1").arg(name)));
            }
        }
    }
    // The row "de main window" gives the file de-main-window-scale1.png at scale 1.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    keepPicture(*shownWindow, tag);
    if (auto* help = qobject_cast<HelpViewer*>(shownWindow)) {
        for (HelpPage page : {HelpPage::MenuItems, HelpPage::AddModify, HelpPage::Configure, HelpPage::SysTray}) {
            help->showPage(page, BackButton::BackToMenuItems);
            keepPicture(*help, tag + QStringLiteral("-page%1").arg(int(page)));
        }
        // Back to the page the viewer opens on, so that the checks below see the window as the
        // user first does.
        help->showPage(HelpPage::Enter, BackButton::Start);
    }
    // Each access key reaches one control of the window, and one entry of each menu.
    const QStringList keys = sharedAccessKeys(*shownWindow);
    QVERIFY2(keys.isEmpty(), qPrintable(keys.join(QLatin1Char('\n'))));
    // Nothing is cut off, however long the texts; what does not fit ends in "…".
    const QStringList cut = clipped(*shownWindow);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    const QStringList shortened = elided(*shownWindow);
    if (pseudo()) {
        for (const QString& line : shortened)
            qInfo().noquote() << "cut short:" << line;
        return;
    }
    // A shipped translation is short enough to be read whole.
    QVERIFY2(shortened.isEmpty(), qPrintable(shortened.join(QLatin1Char('\n'))));
}

void TstTranslatedLayouts::trayMenu_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("commands"); // Help, Configure, Exit

    QTest::newRow("en") << QString() << QStringList{"&Help", "&Configure", "E&xit"};
    QTest::newRow("de") << QStringLiteral("de") << QStringList{"&Hilfe", "&Einrichten", "&Beenden"};
    QTest::newRow("fr") << QStringLiteral("fr") << QStringList{"&Aide", "&Configurer", "&Quitter"};
}

void TstTranslatedLayouts::trayMenu()
{
    if (pseudo())
        QSKIP("a menu is as wide as its widest entry");
    QFETCH(QString, language);
    QFETCH(QStringList, commands);
    useLanguage(language);

    FolderOpen open(m_desktop, nullptr);
    TrayPopup popup(m_grid, open);
    auto* menu = popup.findChild<QMenu*>(QStringLiteral("mnuPopup"));
    QVERIFY(menu);
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("mnuHelp"))->text(), commands.at(0));
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("mnuConfig"))->text(), commands.at(1));
    // The blanks after Exit keep the menu wide in every language.
    QCOMPARE(menu->findChild<QAction*>(QStringLiteral("mnuClose"))->text(), commands.at(2) + QString(51, u' '));
    // The popup need not be shown for this: isVisible() of an entry tells whether it is offered,
    // not whether the menu is open.
    const QStringList keys = sharedAccessKeys(popup);
    QVERIFY2(keys.isEmpty(), qPrintable(keys.join(QLatin1Char('\n'))));
}

void TstTranslatedLayouts::captionLimit_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Zu viele Zeichen im Gruppennamen. Bitte ändern.");
    QTest::newRow("fr") << QStringLiteral("fr")
                        << QStringLiteral("Trop de caractères dans le nom du menu. Veuillez le modifier.");
}

// The width limit judges the caption in the text box, the user's, in every
// language; an emptied one names the menu item "Untitled" in the file, as the
// English program does, whatever the language.
void TstTranslatedLayouts::captionLimit()
{
    if (pseudo())
        QSKIP("the limit measures the user's text, which no translation changes");
    QFETCH(QString, language);
    QFETCH(QString, refusal);
    useLanguage(language);

    QString longest;
    // Grows one letter at a time until one more would not fit, so longest is the widest row of m's
    // taken and longest plus one m the narrowest refused.
    while (CaptionWidth::fits(longest + QLatin1Char('m')))
        longest += QLatin1Char('m');
    for (const QString& caption : {longest + QLatin1Char('m'), longest, QString()}) {
        const bool accepted = CaptionWidth::fits(caption);
        MenuCaptionDialog dialog(m_grid, m_config.store, m_desktop, 3, m_grid.menuCaption(3));
        // The dialog opens with the name of an unnamed menu item, which is why each pass ends by
        // taking the name away again.
        QCOMPARE(dialog.customText()->text(), QStringLiteral("Untitled"));
        dialog.show();
        dialog.customText()->setText(caption);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("CmdName3")), Qt::LeftButton);
        // A refusal leaves the dialog open for another try; only an accepted caption closes it.
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QVERIFY(m_desktop.messages.isEmpty());
            const QString named = caption.isEmpty() ? QStringLiteral("Untitled") : caption;
            QCOMPARE(m_config.stored(QStringLiteral("Data"), QStringLiteral("Menu 03")), named);
        } else {
            // The one message is from this pass, as the list is emptied at the end of each.
            QCOMPARE(m_desktop.messages.size(), 1);
            QCOMPARE(m_desktop.messages.at(0).text, refusal);
        }
        m_desktop.messages.clear();
        m_grid.nameMenu(3, QString());
    }
}

QTEST_MAIN(TstTranslatedLayouts)
#include "tst_translatedlayouts.moc"
