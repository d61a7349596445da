// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{
// Picks one language for the process and installs its catalogues as translators.
// installForEnvironment reads the locale variables, chooseLanguage settles on a name with a
// callback that tests for files, and install loads that name. The test and the load both build
// their paths from folders() and catalogueIn, so they look in the same places. An empty language
// passes through install without loading anything.
const QString Catalogue = QStringLiteral("vantrel_");

// Qt's texts that the program's catalogues word their own way: the command
// line's errors and the headings of --help, with the quotation marks and the
// spaces of the program's own terminal lines. Named here so that lupdate keeps
// them; the program's catalogue goes in after Qt's, so that its wording wins.
[[maybe_unused]] constexpr const char* QtTextsWorded[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
};

QString catalogueIn(const QString& folder, const QString& language)
{
    return folder + QLatin1Char('/') + Catalogue + language + QStringLiteral(".qm");
}

// An empty value counts as C, so with none of the locale variables set nothing is translated.
bool isCLocale(const QByteArray& locale)
{
    return locale.isEmpty() || locale == "C" || locale == "POSIX" || locale.startsWith("C.");
}

// "de-AT" and "de_AT.UTF-8@euro" both ask for "de_AT", then for "de".
QStringList candidates(QString language)
{
    language = language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList names{language};
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    if (base != language)
        names << base;
    return names;
}
} // namespace

namespace Translations
{
QStringList folders()
{
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/vantrel/translations")),
            QStringLiteral(":/vantrel/translations")};
}

QString chooseLanguage(const QByteArray& messagesLocale, const QStringList& languagePriority,
                       const std::function<bool(const QString&)>& hasCatalogue)
{
    if (isCLocale(messagesLocale))
        return {};
    QStringList languages = languagePriority;
    languages << QString::fromLocal8Bit(messagesLocale);
    for (const QString& language : std::as_const(languages)) {
        for (const QString& name : candidates(language)) {
            if (name.isEmpty() || name == QLatin1String("C") || name.startsWith(QLatin1String("en")))
                return {}; // the texts' own language comes first
            if (hasCatalogue(name))
                return name;
        }
    }
    return {};
}

QString install(QCoreApplication& app, const QString& language)
{
    if (language.isEmpty())
        return {};
    auto* own = new QTranslator(&app);
    bool loaded = false;
    for (const QString& folder : folders()) {
        if (QFileInfo::exists(catalogueIn(folder, language)) && own->load(catalogueIn(folder, language))) {
            loaded = true;
            break;
        }
    }
    if (!loaded) {
        delete own;
        return {};
    }
    // Qt's own texts in the same language, so that a message box's button speaks
    // the language of its message; without qt6-translations-l10n they stay English.
    auto* qt = new QTranslator(&app);
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    // The catalogue put in last is asked first: the program's wording of a Qt text wins.
    QCoreApplication::installTranslator(own);
    return language;
}

QString installForEnvironment(QCoreApplication& app)
{
    QByteArray messages = qgetenv("LC_ALL");
    if (messages.isEmpty())
        messages = qgetenv("LC_MESSAGES");
    if (messages.isEmpty())
        messages = qgetenv("LANG");
    const QStringList catalogueFolders = folders();
    const auto hasCatalogue = [&](const QString& language) {
        for (const QString& folder : catalogueFolders) {
            if (QFileInfo::exists(catalogueIn(folder, language)))
                return true;
        }
        return false;
    };
    // As gettext reads it: a list of languages, first to last, of which those
    // without a catalogue are passed over.
    const QStringList priority = qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts);
    return install(app, chooseLanguage(messages, priority, hasCatalogue));
}
} // namespace Translations
