// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QCoreApplication;

// The program's own translations and Qt's (the standard buttons of a message
// box), loaded once at start for the language the user's locale asks for.
namespace Translations
{
// Where the program's catalogues are looked for, first to last: the installed
// folder beside the program (share/vantrel/translations under its prefix), so
// that an updated catalogue can be dropped in, then the copy built into it.
QStringList folders();

// The language to load for a messages locale (LC_ALL, else LC_MESSAGES, else
// LANG) and the languages the user prefers before it, first to last (LANGUAGE,
// split at its colons), given which languages have a catalogue: the first of
// them, then the locale's own, that has one. Empty for English: the program's
// own texts are English, so an English locale, the C locale, or English listed
// before any shipped language loads nothing. As with gettext, the list counts
// only when the locale itself is not C, and a language without a catalogue is
// passed over.
QString chooseLanguage(const QByteArray& messagesLocale, const QStringList& languagePriority,
                       const std::function<bool(const QString&)>& hasCatalogue);

// Loads the catalogues of that language into the application; returns the
// language loaded, empty when none was.
QString install(QCoreApplication& app, const QString& language);

// Both of the above for the locale of the process's environment.
QString installForEnvironment(QCoreApplication& app);
} // namespace Translations
