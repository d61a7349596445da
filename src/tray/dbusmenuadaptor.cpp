// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/dbusmenuadaptor.h"

#include "tray/exportedmenu.h"

// Answers the bus's menu calls by handing them to the ExportedMenu, which keeps all the state:
// reads bring back its entries and revision, and a click becomes choose(). The other way round,
// the menu's two change signals go out as this interface's signals. The adaptor is a child of the
// menu and is deleted with it.
DBusMenuAdaptor::DBusMenuAdaptor(ExportedMenu* menu)
    : QDBusAbstractAdaptor(menu)
    , m_menu(menu)
{
    // Relaying pairs signals of the same name, and the menu's are named differently, so the two
    // are connected by hand.
    setAutoRelaySignals(false);
    connect(menu, &ExportedMenu::propertiesChanged, this, &DBusMenuAdaptor::ItemsPropertiesUpdated);
    connect(menu, &ExportedMenu::layoutChanged, this, &DBusMenuAdaptor::LayoutUpdated);
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                TrayBus::MenuLayoutItem& layout)
{
    // Read before the revision: layout() refreshes the captions, which can raise the number, and
    // the reply must pair the tree with its own revision.
    layout = m_menu->layout(parentId, recursionDepth, propertyNames);
    return m_menu->revision();
}

TrayBus::MenuItemPropertiesList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                                    const QStringList& propertyNames)
{
    return m_menu->properties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name)
{
    const TrayBus::MenuItemPropertiesList found = m_menu->properties({id}, {name});
    return QDBusVariant(found.isEmpty() ? QVariant(QString()) : found.constFirst().properties.value(name));
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant&, uint)
{
    if (eventId == QLatin1String("clicked"))
        m_menu->choose(id);
}

QList<int> DBusMenuAdaptor::EventGroup(const TrayBus::MenuEventList& events)
{
    QList<int> unknown;
    for (const TrayBus::MenuEvent& event : events) {
        // A click that choose() turns down is reported back, also one on a separator or on an
        // entry with a submenu.
        if (event.eventId == QLatin1String("clicked") && !m_menu->choose(event.id))
            unknown.append(event.id);
    }
    return unknown;
}

// Whether the host is to read the menu again: only when the captions just changed
// (a withdrawn or offered menu is announced with LayoutUpdated).
bool DBusMenuAdaptor::AboutToShow(int) { return m_menu->prepare(); }

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors)
{
    // One refresh serves the whole group. Its result is not needed, since every id is returned as
    // one to read again.
    m_menu->prepare();
    idErrors.clear();
    return ids;
}
