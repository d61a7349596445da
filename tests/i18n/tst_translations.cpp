// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

// Tests which language is chosen for a launch, and whether the German and French catalogues load
// and keep to the agreed wording. The wording checks read the catalogue sources as XML through
// translationsOf(), while the loading checks go through Translations::install() and then ask
// QCoreApplication::translate() for a text. Qt Test runs a _data method before the test of the
// same name and then the test once for each row. Installed translators are state shared by the
// whole application, so a test that installs them takes them out again before the next row.
class TstTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseLanguage_data();
    void chooseLanguage();
    void shippedCataloguesLoad_data();
    void shippedCataloguesLoad();
    void oneTermForEachIdea_data();
    void oneTermForEachIdea();
    void frenchSpacesBeforeColonsAndSemicolons();
    void terminalLinesKeepOneQuotationStyle_data();
    void terminalLinesKeepOneQuotationStyle();
};

namespace
{
// The translations of a shipped catalogue, as the file has them (entities read).
QStringList translationsOf(const QString& language)
{
    // The directory is a macro joined to the literal at compile time, so the checks read the .ts
    // sources and not the compiled catalogues.
    QFile file(QStringLiteral(VANTREL_I18N_SOURCE_DIR "/vantrel_") + language + QStringLiteral(".ts"));
    // A file that cannot be opened gives an empty list. The callers' check on the number of
    // translations turns that into a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("translation"))
            found << xml.readElementText();
    }
    return found;
}
} // namespace

void TstTranslations::chooseLanguage_data()
{
    // The columns are the locale name for messages, the list of preferred languages, and the
    // expected language, where an empty string means the texts stay untranslated.
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("priority");
    QTest::addColumn<QString>("chosen");

    const QStringList german{QStringLiteral("de-DE"), QStringLiteral("de")};
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << german << QStringLiteral("de");
    QTest::newRow("Austrian German, the German catalogue")
        << QByteArray("de_AT.UTF-8") << QStringList{QStringLiteral("de-AT")} << QStringLiteral("de");
    QTest::newRow("Canadian French") << QByteArray("fr_CA.UTF-8") << QStringList{QStringLiteral("fr_CA.UTF-8@euro")}
                                     << QStringLiteral("fr");
    // A C or POSIX locale, or none, switches translation off even though the list asks for German.
    QTest::newRow("C") << QByteArray("C") << german << QString();
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << german << QString();
    QTest::newRow("POSIX") << QByteArray("POSIX") << german << QString();
    QTest::newRow("no locale at all") << QByteArray() << german << QString();
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << QStringList{QStringLiteral("en-US")} << QString();
    // English ends the search although the predicate in the test does not count it as shipped, so
    // the German after it is not reached. Spanish in the next row is merely skipped.
    QTest::newRow("English before German")
        << QByteArray("en_GB.UTF-8") << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << QString();
    QTest::newRow("Spanish first, then French")
        << QByteArray("es_ES.UTF-8") << QStringList{QStringLiteral("es-ES"), QStringLiteral("es"), QStringLiteral("fr")}
        << QStringLiteral("fr");
    QTest::newRow("the locale alone") << QByteArray("fr_FR.UTF-8") << QStringList() << QStringLiteral("fr");
    // The list goes before the locale: "xx" is passed over and "fr" wins, although the locale's
    // German is shipped too.
    QTest::newRow("an unknown language, then French")
        << QByteArray("de_DE.UTF-8") << QStringList{QStringLiteral("xx"), QStringLiteral("fr")} << QStringLiteral("fr");
    QTest::newRow("LANGUAGE of no shipped language: the locale's")
        << QByteArray("de_DE.UTF-8") << QStringList{QStringLiteral("xx")} << QStringLiteral("de");
    QTest::newRow("no shipped language") << QByteArray("pt_BR.UTF-8")
                                         << QStringList{QStringLiteral("pt-BR"), QStringLiteral("pt")} << QString();
}

void TstTranslations::chooseLanguage()
{
    QFETCH(QByteArray, messages);
    QFETCH(QStringList, priority);
    QFETCH(QString, chosen);
    // A fixed answer for which languages exist keeps the rows independent of the catalogues on the
    // machine.
    const auto shipped = [](const QString& language) {
        return language == QLatin1String("de") || language == QLatin1String("fr");
    };
    QCOMPARE(Translations::chooseLanguage(messages, priority, shipped), chosen);
}

void TstTranslations::shippedCataloguesLoad_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("exit");   // the main window's Exit button
    QTest::addColumn<QString>("cancel"); // Qt's own standard button

    // The "&" marks the access key and is part of the translation, so moving it to another letter
    // fails the row.
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("&Beenden") << QStringLiteral("Abbrechen");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("&Quitter") << QStringLiteral("Annuler");
}

void TstTranslations::shippedCataloguesLoad()
{
    QFETCH(QString, language);
    QFETCH(QString, exit);
    QFETCH(QString, cancel);
    // Checked first, so that a missing Qt package is reported by name and not as a wrong
    // translation of "Cancel" further down.
    QVERIFY2(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                               language + QStringLiteral(".qm")),
             "Qt's own catalogues are missing (qt6-translations-l10n)");

    QCOMPARE(Translations::install(*QCoreApplication::instance(), language), language);
    // The context and the source text together are the lookup key. If either changes in the
    // program, translate() returns the English text and this fails.
    QCOMPARE(QCoreApplication::translate("HideBar", "E&xit"), exit);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // A text that no catalogue holds stays as it is.
    QCOMPARE(QCoreApplication::translate("HideBar", "no such text"), QStringLiteral("no such text"));

    // The translators are found as children of the application, so this relies on install() giving
    // them that parent. findChildren() returns a list of its own, which deleting the children does
    // not alter.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // The source text coming back shows that no translator is left to colour the next row.
    QCOMPARE(QCoreApplication::translate("HideBar", "E&xit"), QStringLiteral("E&xit"));
}

// The words the desktops use, one for each idea: the tray is the "Infobereich"
// (the "Kontrollleiste" is the panel), a group of eight presets a "Gruppe" (a
// "Menüeintrag" is one entry of a menu), a preset an "Ordnervorgabe"; French
// says "Paramètres" and "menu" for a group.
void TstTranslations::oneTermForEachIdea_data()
{
    // Each row names a word, or a piece of one, that must not occur in the catalogue.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("word");
    QTest::newRow("de Kontrollleiste") << QStringLiteral("de") << QStringLiteral("Kontrollleiste");
    QTest::newRow("de Systemabschnitt") << QStringLiteral("de") << QStringLiteral("Systemabschnitt");
    QTest::newRow("de verkleinern") << QStringLiteral("de") << QStringLiteral("verkleinern");
    // The stem is cut short to catch both "Menüeintrag" and "Menüeinträge".
    QTest::newRow("de Menüeintrag") << QStringLiteral("de") << QStringLiteral("Menüeintr");
    QTest::newRow("de übernehmen") << QStringLiteral("de") << QStringLiteral("übern");
    // The leading space lets "Ordnervorgabe" pass, since the search ignores case, but catches
    // "eine Vorgabe".
    QTest::newRow("de Vorgabe alone") << QStringLiteral("de") << QStringLiteral(" Vorgabe");
    QTest::newRow("fr Réglages") << QStringLiteral("fr") << QStringLiteral("églages");
    QTest::newRow("fr élément de menu") << QStringLiteral("fr") << QStringLiteral("élément");
    QTest::newRow("fr narrow no-break space") << QStringLiteral("fr") << QStringLiteral("\u202f");
}

void TstTranslations::oneTermForEachIdea()
{
    QFETCH(QString, language);
    QFETCH(QString, word);
    const QStringList translations = translationsOf(language);
    // Without this, an empty list would pass the loop unchecked.
    QVERIFY(translations.size() > 100);
    for (const QString& translation : translations)
        QVERIFY2(!translation.contains(word, Qt::CaseInsensitive), qPrintable(translation));
}

// French sets a no-break space before ":" and ";", never a plain one or none.
// The menu entry's keywords are a list in the desktop entry's own syntax, each
// word ended by a ";" with no space, and are no sentence.
void TstTranslations::frenchSpacesBeforeColonsAndSemicolons()
{
    const QStringList translations = translationsOf(QStringLiteral("fr"));
    QVERIFY(translations.size() > 100);
    // Matches a colon or semicolon that ends the text or stands before white space, and has some
    // character other than U+00A0 in front. "Nom:" and "Nom :" with a plain space are both caught,
    // while "12:30" is not.
    static const QRegularExpression unspaced(QStringLiteral("[^\\x{a0}][:;](\\s|$)"));
    // "son;audio;" counts as a keyword list, but "son; audio;" does not, because no word may begin
    // with a space.
    static const QRegularExpression keywordList(QStringLiteral("^([^;:\\s][^;:]*;)+$"));
    for (const QString& translation : translations) {
        if (!keywordList.match(translation).hasMatch())
            QVERIFY2(!unspaced.match(translation).hasMatch(), qPrintable(translation));
    }
}

// A launch's complaint about its command line is Qt's text in part: it is worded
// with the quotation marks of the program's own lines.
void TstTranslations::terminalLinesKeepOneQuotationStyle_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("unbekannte Option „bogus“");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("option inconnue «\u00a0bogus\u00a0»");
}

void TstTranslations::terminalLinesKeepOneQuotationStyle()
{
    QFETCH(QString, language);
    QFETCH(QString, unknown);
    QCOMPARE(Translations::install(*QCoreApplication::instance(), language), language);
    // Qt asks the translator installed last first, so the order inside install() decides whose
    // wording wins where two catalogues hold the same text. The option name is filled in after the
    // translation.
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.").arg(QStringLiteral("bogus")),
             unknown);
    // Qt's own texts still come from Qt's catalogue.
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Cancel"));
    // Otherwise the German translators would still be installed when the French row runs.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
