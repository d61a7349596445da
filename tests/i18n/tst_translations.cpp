// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

class TstTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chooseLanguage_data();
    void chooseLanguage();
    void shippedCataloguesLoad_data();
    void shippedCataloguesLoad();
};

void TstTranslations::chooseLanguage_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QStringList>("priority");
    QTest::addColumn<QString>("chosen");

    const QStringList german{QStringLiteral("de-DE"), QStringLiteral("de")};
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << german << QStringLiteral("de");
    QTest::newRow("Austrian German, the German catalogue")
        << QByteArray("de_AT.UTF-8") << QStringList{QStringLiteral("de-AT")} << QStringLiteral("de");
    QTest::newRow("Canadian French") << QByteArray("fr_CA.UTF-8") << QStringList{QStringLiteral("fr_CA.UTF-8@euro")}
                                     << QStringLiteral("fr");
    QTest::newRow("C") << QByteArray("C") << german << QString();
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << german << QString();
    QTest::newRow("POSIX") << QByteArray("POSIX") << german << QString();
    QTest::newRow("no locale at all") << QByteArray() << german << QString();
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << QStringList{QStringLiteral("en-US")} << QString();
    QTest::newRow("English before German")
        << QByteArray("en_GB.UTF-8") << QStringList{QStringLiteral("en-GB"), QStringLiteral("de")} << QString();
    QTest::newRow("Spanish first, then French")
        << QByteArray("es_ES.UTF-8") << QStringList{QStringLiteral("es-ES"), QStringLiteral("es"), QStringLiteral("fr")}
        << QStringLiteral("fr");
    QTest::newRow("the locale alone") << QByteArray("fr_FR.UTF-8") << QStringList() << QStringLiteral("fr");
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

    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("&Beenden") << QStringLiteral("Abbrechen");
    QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("&Quitter") << QStringLiteral("Annuler");
}

void TstTranslations::shippedCataloguesLoad()
{
    QFETCH(QString, language);
    QFETCH(QString, exit);
    QFETCH(QString, cancel);
    QVERIFY2(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                               language + QStringLiteral(".qm")),
             "Qt's own catalogues are missing (qt6-translations-l10n)");

    QCOMPARE(Translations::install(*QCoreApplication::instance(), language), language);
    QCOMPARE(QCoreApplication::translate("HideBar", "E&xit"), exit);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    // A text that no catalogue holds stays as it is.
    QCOMPARE(QCoreApplication::translate("HideBar", "no such text"), QStringLiteral("no such text"));

    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(QCoreApplication::translate("HideBar", "E&xit"), QStringLiteral("E&xit"));
}

QTEST_GUILESS_MAIN(TstTranslations)
#include "tst_translations.moc"
