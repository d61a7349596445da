// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/exportedmenu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <utility>

namespace
{
// The properties an entry can have that are left out when they hold their default.
const QStringList Optional = {QStringLiteral("enabled"), QStringLiteral("visible"), QStringLiteral("accessible-desc")};

// An empty names keeps everything; otherwise a map of label and enabled, asked for label alone,
// comes back with label only.
QVariantMap only(QVariantMap all, const QStringList& names)
{
    if (names.isEmpty())
        return all;
    for (auto it = all.begin(); it != all.end();) {
        if (names.contains(it.key()))
            ++it;
        else
            it = all.erase(it);
    }
    return all;
}
} // namespace

ExportedMenu::ExportedMenu(QMenu* menu, Refresh beforeRead, QObject* parent)
    : QObject(parent)
    , m_menu(menu)
    , m_beforeRead(std::move(beforeRead))
{
    TrayBus::registerTypes();
    // With an interval of 0 the timer fires once control is back in the event loop, and a start
    // while it waits only restarts it: ten changes in a row give one announce().
    m_announce.setSingleShot(true);
    m_announce.setInterval(0);
    connect(&m_announce, &QTimer::timeout, this, &ExportedMenu::announce);
    if (m_menu) {
        // By the time this leads to announce(), m_menu is null, so a host that reads again gets an
        // empty menu.
        connect(m_menu, &QObject::destroyed, this, &ExportedMenu::changed);
        // Numbers every entry now, so that changes to any of them are heard.
        childrenOf(m_menu, -1, {});
    }
}

void ExportedMenu::setOffered(bool offered)
{
    if (offered == m_offered)
        return;
    m_offered = offered;
    changed();
}

QString ExportedMenu::busLabel(const QString& caption)
{
    QString label;
    label.reserve(caption.size());
    // A marked underscore becomes three: the access-key mark and an escaped underscore. R&D_1
    // gives R_D__1, and a lone & at the end is kept as it is.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (caption.at(i) == QLatin1Char('&'))
                label += QLatin1Char('&');
            else if (caption.at(i) == QLatin1Char('_'))
                label += QStringLiteral("___");
            else
                label += QLatin1Char('_') + caption.at(i);
        } else {
            label += c;
        }
    }
    return label;
}

int ExportedMenu::idOf(QAction* action)
{
    if (const auto it = m_ids.constFind(action); it != m_ids.constEnd())
        return *it;
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    connect(action, &QAction::changed, this, [this, action] { entryChanged(action); });
    // A new action may get the address of a destroyed one; without this it would inherit the old
    // number, and its changes would not be heard. The old number is not used again and leads to a
    // null pointer.
    connect(action, &QObject::destroyed, this, [this, action] { m_ids.remove(action); });
    return id;
}

QAction* ExportedMenu::actionOf(int id) const { return m_actions.value(id).data(); }

// Defaults are left out, so an enabled, visible entry has neither key; announce() reports such
// absences as removed.
QVariantMap ExportedMenu::propertiesOf(QAction* action, const QStringList& names) const
{
    QVariantMap all;
    if (action->isSeparator()) {
        all.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        all.insert(QStringLiteral("label"), busLabel(action->text()));
        // An entry that shows no caption is read by what names it instead.
        const QString name = action->property(BlankEntryName).toString();
        if (action->text().trimmed().isEmpty() && !name.isEmpty())
            all.insert(QStringLiteral("accessible-desc"), name);
        if (action->menu())
            all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    if (!action->isEnabled())
        all.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        all.insert(QStringLiteral("visible"), false);
    return only(all, names);
}

// Depth counts down by one a level and stops at 0. Starting from -1 it goes to -2, -3 and so on
// without meeting 0, so the whole tree is walked.
QList<TrayBus::MenuLayoutItem> ExportedMenu::childrenOf(QMenu* menu, int depth, const QStringList& names)
{
    QList<TrayBus::MenuLayoutItem> children;
    if (depth == 0)
        return children;
    for (QAction* action : menu->actions())
        children.append(itemOf(action, depth - 1, names));
    return children;
}

TrayBus::MenuLayoutItem ExportedMenu::itemOf(QAction* action, int depth, const QStringList& names)
{
    TrayBus::MenuLayoutItem item;
    item.id = idOf(action);
    item.properties = propertiesOf(action, names);
    if (QMenu* submenu = action->menu()) {
        // Reading the root at depth 1 brings its entries here with 0: a submenu that has entries
        // is noted for announce(), while an empty one has nothing to fetch later.
        if (depth == 0 && !submenu->actions().isEmpty())
            m_unreadSubmenus.insert(item.id);
        else
            item.children = childrenOf(submenu, depth, names);
    }
    return item;
}

TrayBus::MenuLayoutItem ExportedMenu::layout(int parentId, int depth, const QStringList& names)
{
    // Has to come first: the refresh may change captions, and what is read below must already show
    // them.
    prepare();
    TrayBus::MenuLayoutItem item;
    item.id = parentId;
    if (!m_menu || !m_offered)
        return item;
    if (parentId == 0) {
        item.properties = only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
        item.children = childrenOf(m_menu, depth, names);
    } else if (QAction* action = actionOf(parentId)) {
        item = itemOf(action, depth, names);
    }
    // Only starts the timer, so the submenus are announced after this reply has been returned.
    if (!m_unreadSubmenus.isEmpty())
        m_announce.start();
    return item;
}

TrayBus::MenuItemPropertiesList ExportedMenu::properties(const QList<int>& ids, const QStringList& names)
{
    prepare();
    TrayBus::MenuItemPropertiesList list;
    if (!m_menu || !m_offered)
        return list;
    for (int id : ids) {
        if (QAction* action = actionOf(id))
            list.append({id, propertiesOf(action, names)});
    }
    return list;
}

bool ExportedMenu::choose(int id)
{
    QAction* action = m_offered && m_menu ? actionOf(id) : nullptr;
    if (!action || action->isSeparator() || action->menu())
        return false;
    // The host waits for the answer to its event; the choice may open a modal box.
    QTimer::singleShot(0, action, &QAction::trigger);
    return true;
}

bool ExportedMenu::prepare()
{
    const uint before = m_revision;
    if (m_beforeRead && m_menu)
        m_beforeRead();
    // Works because an action changed by the refresh raises the revision at once, through
    // entryChanged(); only the signals wait.
    return m_revision != before;
}

void ExportedMenu::changed()
{
    // The revision rises with each change, but the signal goes out once for the burst: three
    // changes from revision 5 send a single one with 8.
    ++m_revision;
    m_layoutChanged = true;
    m_announce.start();
}

void ExportedMenu::entryChanged(QAction* action)
{
    m_changedIds.insert(m_ids.value(action));
    changed();
}

void ExportedMenu::announce()
{
    TrayBus::MenuItemPropertiesList updated;
    TrayBus::MenuItemKeysList removed;
    // A withdrawn menu has no entries to update: once offered again, the host
    // reads them as new.
    if (m_menu && m_offered) {
        for (int id : std::as_const(m_changedIds)) {
            QAction* action = actionOf(id);
            if (!action)
                continue;
            // Read now and not when the change was noted, so an entry changed several times is
            // sent once, with its final state.
            const QVariantMap now = propertiesOf(action, {});
            updated.append({id, now});
            QStringList gone;
            // An entry enabled again has no enabled key; naming it as gone lets the host drop the
            // false it kept.
            for (const QString& name : Optional) {
                if (!now.contains(name))
                    gone.append(name);
            }
            if (!gone.isEmpty())
                removed.append({id, gone});
        }
    }
    m_changedIds.clear();
    if (!updated.isEmpty())
        Q_EMIT propertiesChanged(updated, removed);
    // The whole tree only when something changed: a host reads its top level
    // again for it, which would leave the submenus out again.
    if (std::exchange(m_layoutChanged, false))
        Q_EMIT layoutChanged(m_revision, 0);
    // Copied and cleared before the submenus are announced, so that one noted by a read during
    // those signals stays for the next round.
    QList<int> unread(m_unreadSubmenus.cbegin(), m_unreadSubmenus.cend());
    m_unreadSubmenus.clear();
    if (!m_menu || !m_offered)
        return;
    std::sort(unread.begin(), unread.end());
    for (int id : std::as_const(unread))
        Q_EMIT layoutChanged(m_revision, id);
}
