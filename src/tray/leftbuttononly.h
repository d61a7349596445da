// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Installed on a menu, lets only the left mouse button choose an entry: a menu
// would otherwise trigger the entry under the pointer on any button's release.
class LeftButtonOnly : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
