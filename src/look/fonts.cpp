// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace Fonts
{
namespace
{
// The family that will really draw a layout font: the named one where it is
// installed, else its stand-in. Naming that family straight away spares the font
// matcher its search for fallbacks, once per font of every window.
QString installedFamily(const QString& family)
{
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(family);
    if (found != resolved.cend())
        return *found;
    const QString substitute = QFont::substitute(family);
    const QString use = QFontDatabase::hasFamily(family) || substitute == family ? family : substitute;
    resolved.insert(family, use);
    return use;
}
} // namespace

void registerSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Serif"), QStringLiteral("Liberation Serif"));
}

QFont layoutFont(const QString& family, qreal points, bool bold)
{
    QFont font(installedFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont control(bool bold) { return layoutFont(QStringLiteral("MS Sans Serif"), 8.25, bold); }

QFont caption() { return layoutFont(QStringLiteral("Times New Roman"), 8.25); }
} // namespace Fonts
