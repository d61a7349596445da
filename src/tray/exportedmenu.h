// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tray/dbustypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;

// A menu as a tray host on the session bus reads it (the com.canonical.dbusmenu
// tree): every entry gets a number that stays the same for the life of the menu
// (the menu itself is 0), captions take the bus's "_" access-key marks. The
// captions are brought up to date before every read, so a host that never
// announces an opening still gets the real ones. Every change of an entry is
// announced twice: its new properties (hosts that keep what they read once, and
// read only the tree's shape again, go by these) and a new layout revision.
//
// A host that reads the tree one level at a time (KDE Plasma) would otherwise
// read a submenu's entries only once the submenu is opening, and show it first
// empty: placed for that size, beside its parent, it then grows off the screen's
// edge instead of opening on the other side. So each submenu that a read leaves
// without its entries is announced at once, and such a host reads it before it
// is ever shown.
//
// While the menu is withdrawn the host reads an empty menu and clicks do nothing.
class ExportedMenu : public QObject
{
    Q_OBJECT

public:
    using Refresh = std::function<void()>;

    ExportedMenu(QMenu* menu, Refresh beforeRead, QObject* parent = nullptr);

    void setOffered(bool offered);

    uint revision() const { return m_revision; }
    // The entry and, down to depth levels (-1: all), what lies below it; with no
    // names, every property. An unknown id gives an entry without properties.
    TrayBus::MenuLayoutItem layout(int parentId, int depth, const QStringList& names);
    TrayBus::MenuItemPropertiesList properties(const QList<int>& ids, const QStringList& names);
    // Chooses the entry, once the caller has returned; false for an id that is
    // no choosable entry.
    bool choose(int id);
    // Brings the captions up to date; true when that changed the layout.
    bool prepare();

    // "&File" -> "_File", "&&" -> "&", "_" -> "__".
    static QString busLabel(const QString& caption);

    // The property of an action that names it for a screen reader while it has
    // no caption: the entry's accessible description on the bus then, its
    // label staying empty as the menu shows it.
    static constexpr const char* BlankEntryName = "blankEntryName";

Q_SIGNALS:
    // Once per burst of changes, after they are made: first what the entries
    // that changed now show (and the properties they no longer have), then the
    // new revision. After a read, the submenus it left without their entries, one
    // by one, at the revision that read had.
    void propertiesChanged(const TrayBus::MenuItemPropertiesList& updated, const TrayBus::MenuItemKeysList& removed);
    void layoutChanged(uint revision, int parentId);

private:
    int idOf(QAction* action);
    QAction* actionOf(int id) const;
    QVariantMap propertiesOf(QAction* action, const QStringList& names) const;
    TrayBus::MenuLayoutItem itemOf(QAction* action, int depth, const QStringList& names);
    QList<TrayBus::MenuLayoutItem> childrenOf(QMenu* menu, int depth, const QStringList& names);
    void changed();
    void entryChanged(QAction* action);
    void announce();

    QPointer<QMenu> m_menu;
    Refresh m_beforeRead;
    QHash<QAction*, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    QSet<int> m_changedIds;
    QSet<int> m_unreadSubmenus; // submenus a read listed without their entries
    bool m_layoutChanged = false;
    int m_nextId = 1;
    uint m_revision = 1;
    bool m_offered = true;
    QTimer m_announce;
};
