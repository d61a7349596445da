// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/dbustypes.h"

#include <QDBusMetaType>

namespace TrayBus
{
// Teaches Qt's bus marshalling to write and read the tray structures. Each pair of operators
// streams the same fields in the same order inside one structure, and that order with the field
// types forms the signature on the bus, so a change to one operator needs the same change in the
// other. Registration has to come before the first value is sent or received; ExportedMenu does it
// in its constructor.
void registerTypes()
{
    // The initialiser of a local static runs once, even when several threads arrive together;
    // later calls find it done.
    static const bool once = [] {
        qDBusRegisterMetaType<IconPixmap>();
        qDBusRegisterMetaType<IconPixmapList>();
        qDBusRegisterMetaType<ToolTip>();
        qDBusRegisterMetaType<MenuLayoutItem>();
        qDBusRegisterMetaType<MenuItemProperties>();
        qDBusRegisterMetaType<MenuItemPropertiesList>();
        qDBusRegisterMetaType<MenuItemKeys>();
        qDBusRegisterMetaType<MenuItemKeysList>();
        qDBusRegisterMetaType<MenuEvent>();
        qDBusRegisterMetaType<MenuEventList>();
        // Qt's bus finds a method's parameters by their names as written.
        qRegisterMetaType<IconPixmapList>("TrayBus::IconPixmapList");
        qRegisterMetaType<MenuItemPropertiesList>("TrayBus::MenuItemPropertiesList");
        qRegisterMetaType<MenuItemKeysList>("TrayBus::MenuItemKeysList");
        qRegisterMetaType<MenuEventList>("TrayBus::MenuEventList");
        return true;
    }();
    Q_UNUSED(once);
}
} // namespace TrayBus

using namespace TrayBus;

// The pixels go out byte for byte, with no conversion here, so whoever fills them must already use
// network byte order.
QDBusArgument& operator<<(QDBusArgument& out, const IconPixmap& value)
{
    out.beginStructure();
    out << value.width << value.height << value.pixels;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, IconPixmap& value)
{
    in.beginStructure();
    in >> value.width >> value.height >> value.pixels;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const ToolTip& value)
{
    out.beginStructure();
    // The pictures are a nested array, written through the IconPixmap operator above; an empty
    // list still keeps its place between the icon name and the title.
    out << value.iconName << value.pixmaps << value.title << value.text;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ToolTip& value)
{
    in.beginStructure();
    in >> value.iconName >> value.pixmaps >> value.title >> value.text;
    in.endStructure();
    return in;
}

// A bus signature cannot contain itself, so children are boxed in variants, which ends the
// recursion in the type while the data may nest to any depth. The array is opened with its element
// type so that an entry without children still sends a well-formed empty array.
QDBusArgument& operator<<(QDBusArgument& out, const MenuLayoutItem& value)
{
    out.beginStructure();
    out << value.id << value.properties;
    // The children travel as variants (av), each holding a layout item.
    out.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayoutItem& child : value.children)
        out << QDBusVariant(QVariant::fromValue(child));
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuLayoutItem& value)
{
    in.beginStructure();
    in >> value.id >> value.properties;
    // The loop below only appends, so children left in a reused value would otherwise mix with
    // those read.
    value.children.clear();
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        // The variant holds a still packed structure; the cast unpacks it through this same
        // operator, one level of the tree per call.
        value.children.append(qdbus_cast<MenuLayoutItem>(child.variant()));
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuItemProperties& value)
{
    out.beginStructure();
    out << value.id << value.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemProperties& value)
{
    in.beginStructure();
    in >> value.id >> value.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuItemKeys& value)
{
    out.beginStructure();
    out << value.id << value.names;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, MenuItemKeys& value)
{
    in.beginStructure();
    in >> value.id >> value.names;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const MenuEvent& value)
{
    out.beginStructure();
    out << value.id << value.eventId << value.data << value.timestamp;
    out.endStructure();
    return out;
}

// The data stays in its variant, since its type is up to the sender and a fixed type here would
// reject other events.
const QDBusArgument& operator>>(const QDBusArgument& in, MenuEvent& value)
{
    in.beginStructure();
    in >> value.id >> value.eventId >> value.data >> value.timestamp;
    in.endStructure();
    return in;
}
