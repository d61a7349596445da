// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tray/dbustypes.h"

#include <QDBusAbstractAdaptor>

// Publishes a menu on the session bus through Qt's adaptor mechanism: the class info names the
// interface, and the properties, slots and signals become its members. Their names and parameter
// types are therefore the contract with the host, and renaming one breaks it. Slots pass the work
// to the ExportedMenu, whose own signals trigger the ones here.
class ExportedMenu;

// com.canonical.dbusmenu over an ExportedMenu: the host reads the tree, announces
// openings and sends the clicks. Every method answers at once.
class DBusMenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuAdaptor(ExportedMenu* menu);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    // Two values go back: the returned revision first, then layout, since Qt treats a non-const
    // reference as an output argument.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, TrayBus::MenuLayoutItem& layout);
    TrayBus::MenuItemPropertiesList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const TrayBus::MenuEventList& events);
    // The id is ignored, because a refresh concerns the whole menu.
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const TrayBus::MenuItemPropertiesList& updatedProps,
                                const TrayBus::MenuItemKeysList& removedProps);
    void ItemActivationRequested(int id, uint timestamp);

private:
    // Not owned: it is this object's parent.
    ExportedMenu* m_menu;
};
