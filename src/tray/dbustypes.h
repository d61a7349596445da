// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// The structures the tray protocols of the session bus pass, in the bus's own
// layout: pictures for a StatusNotifierItem, the menu tree for com.canonical.dbusmenu.
namespace TrayBus
{
// (iiay): width, height and ARGB32 pixels in network byte order.
struct IconPixmap
{
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using IconPixmapList = QList<IconPixmap>;

// (sa(iiay)ss): icon name, pictures, title, text.
struct ToolTip
{
    QString iconName;
    IconPixmapList pixmaps;
    QString title;
    QString text;
};

// (ia{sv}av): one entry of the menu with its children.
struct MenuLayoutItem
{
    int id = 0;
    QVariantMap properties;
    QList<MenuLayoutItem> children;
};

// (ia{sv}): one entry's properties.
struct MenuItemProperties
{
    int id = 0;
    QVariantMap properties;
};
using MenuItemPropertiesList = QList<MenuItemProperties>;

// (ias): the properties an entry lost.
struct MenuItemKeys
{
    int id = 0;
    QStringList names;
};
using MenuItemKeysList = QList<MenuItemKeys>;

// (isvu): one event of a group sent by the host.
struct MenuEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data{QVariant(0)}; // a value of some type: an empty variant cannot be sent
    uint timestamp = 0;
};
using MenuEventList = QList<MenuEvent>;

// Registers the types with Qt's bus marshalling; safe to call more than once.
void registerTypes();
} // namespace TrayBus

Q_DECLARE_METATYPE(TrayBus::IconPixmap)
Q_DECLARE_METATYPE(TrayBus::ToolTip)
Q_DECLARE_METATYPE(TrayBus::MenuLayoutItem)
Q_DECLARE_METATYPE(TrayBus::MenuItemProperties)
Q_DECLARE_METATYPE(TrayBus::MenuItemKeys)
Q_DECLARE_METATYPE(TrayBus::MenuEvent)

QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::IconPixmap& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::IconPixmap& value);
QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::ToolTip& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::ToolTip& value);
QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::MenuLayoutItem& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::MenuLayoutItem& value);
QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::MenuItemProperties& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::MenuItemProperties& value);
QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::MenuItemKeys& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::MenuItemKeys& value);
QDBusArgument& operator<<(QDBusArgument& out, const TrayBus::MenuEvent& value);
const QDBusArgument& operator>>(const QDBusArgument& in, TrayBus::MenuEvent& value);
