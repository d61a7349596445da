// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;

// Installed on menus, lets an entry be chosen by a left click on it only: the
// left button pressed and released over the same entry. A menu would otherwise
// trigger the entry under the pointer on any button's release, also on one whose
// press was on another entry, and again on the second release of a double click.
class LeftButtonOnly : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QObject*, QPointer<QAction>> m_pressedOn; // per menu, the entry of its last left press
};
