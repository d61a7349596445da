// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tray/dbustypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

// Maps the D-Bus interface to C++: Qt's meta-object system publishes the properties and public
// slots under the interface name, and a property read calls its getter. The adaptor keeps no state
// beyond its pointer to the item. Identity texts are constants, while the tool tip, the pixmaps
// and the choice of menu path come from the item at the moment of asking.
class StatusNotifierItem;

// org.kde.StatusNotifierItem over a StatusNotifierItem: the properties a host
// reads and the clicks it sends, each answered at once.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ emptyText)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(TrayBus::IconPixmapList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyText)
    Q_PROPERTY(TrayBus::IconPixmapList OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyText)
    Q_PROPERTY(TrayBus::IconPixmapList AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyText)
    Q_PROPERTY(TrayBus::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("vantrel"); }
    QString title() const { return QStringLiteral("Vantrel"); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Shared by the four text properties that have nothing to tell.
    QString emptyText() const { return {}; }
    QString iconName() const;
    TrayBus::IconPixmapList iconPixmap() const;
    // An empty list tells the host that there is no overlay or attention picture.
    TrayBus::IconPixmapList noPixmaps() const { return {}; }
    TrayBus::ToolTip toolTip() const;
    // The left click activates; the menu opens on the right click.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;

    // The one path for exporting the menu, for taking it off the bus and for the Menu property,
    // which have to agree.
    static QString menuPath() { return QStringLiteral("/MenuBar"); }

public Q_SLOTS:
    // Slot names and argument types make up the D-Bus methods, so renaming one breaks the hosts
    // that call it.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);
    void ProvideXdgActivationToken(const QString& token);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void NewMenu();

private:
    // Also the adaptor's parent, which owns it; not to be deleted from here.
    StatusNotifierItem* m_item;
};
