// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/statusnotifieritemadaptor.h"

#include "tray/exportedmenu.h"
#include "tray/statusnotifieritem.h"

// Answers a host's property reads from the item and turns its clicks into the item's signals.
// Clicks are queued on the item while an activation token is stored at once, so a token sent ahead
// of a click is there when the click is handled.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item)
    , m_item(item)
{
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::iconName() const { return StatusNotifierItem::iconName(); }

TrayBus::IconPixmapList StatusNotifierItemAdaptor::iconPixmap() const { return m_item->pixmaps(); }

TrayBus::ToolTip StatusNotifierItemAdaptor::toolTip() const { return {QString(), {}, m_item->toolTip(), QString()}; }

QDBusObjectPath StatusNotifierItemAdaptor::menu() const
{
    // m_menu turns null when the menu is deleted, and the answer changes with it; an object path
    // may not be empty.
    return QDBusObjectPath(m_item->m_menu ? menuPath() : QStringLiteral("/NO_DBUSMENU"));
}

// Queued, so the host has its answer before the window or the menu comes up.
void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    // With m_item as the context, a queued click is dropped if the item goes first.
    QMetaObject::invokeMethod(
        m_item, [item = m_item, x, y] { Q_EMIT item->activated(QPoint(x, y)); }, Qt::QueuedConnection);
}

// Does nothing, but a host that calls it gets a normal reply instead of an error.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    QMetaObject::invokeMethod(
        m_item, [item = m_item, x, y] { Q_EMIT item->contextMenuRequested(QPoint(x, y)); }, Qt::QueuedConnection);
}

void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString& token)
{
    m_item->provideActivationToken(token);
}
