// SPDX-License-Identifier: GPL-3.0-or-later
#include "tray/statusnotifieritem.h"

#include "tray/dbusmenuadaptor.h"
#include "tray/exportedmenu.h"
#include "tray/logging.h"
#include "tray/statusnotifieritemadaptor.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QtEndian>

namespace
{
// Puts one icon on the session bus and keeps it registered with whichever process owns the watcher
// name. start() exports the objects, then asks the bus who owns that name; the answer, and each
// later owner change, goes through onWatcherOwner(), which registers the icon and then has the
// watcher asked for a host. Calls are sent without blocking and answered through whenAnswered().
// m_attempt ties the watcher's answers to the registration they belong to, and inTray() gives the
// outcome.
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");

QDBusMessage busDaemonCall(const QString& method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

// A size for which the icon yields no image is left out, so a null icon gives an empty list. Each
// entry carries the image's real size, since QIcon may return a smaller pixmap than asked for.
TrayBus::IconPixmapList pixmapsOf(const QIcon& icon)
{
    TrayBus::IconPixmapList list;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        const QImage image = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        TrayBus::IconPixmap pixmap{image.width(), image.height(), {}};
        // Four bytes a pixel: 16 by 16 takes 1024. The buffer gets its full size before data() is
        // taken, as a later resize could move it.
        pixmap.pixels.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.pixels.data());
        for (int y = 0; y < image.height(); ++y) {
            // The pixels go out as ARGB in network byte order, whatever the machine's own:
            // 0xFF102030 becomes the bytes FF 10 20 30.
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian<quint32>(line[x]);
        }
        list.append(pixmap);
    }
    return list;
}

// The handler runs once, with an error reply if the timeout passes. If context is deleted first,
// the watcher goes with it as its child and the handler does not run, so a handler may capture
// context.
template <typename Handler>
void whenAnswered(const QDBusConnection& bus, const QDBusMessage& call, int timeoutMs, QObject* context,
                  Handler handler)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, handler] {
        // Deletion waits for the event loop, so the handler can still read the watcher.
        watcher->deleteLater();
        handler(*watcher);
    });
}
} // namespace

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, const QIcon& icon, const QString& toolTip,
                                       QObject* parent)
    : QObject(parent)
    , m_toolTip(toolTip)
    , m_pixmaps(pixmapsOf(icon))
    , m_bus(bus)
{
    TrayBus::registerTypes();
    // Becomes a child of the item, which is where ExportAdaptors finds it when start() exports the
    // object.
    new StatusNotifierItemAdaptor(this);
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &StatusNotifierItem::registerWithWatcher);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (m_started) {
        m_bus.unregisterObject(ItemPath);
        // The item does not own the menu, which can outlive it, so the menu's path has to be taken
        // off the bus here.
        m_bus.unregisterObject(StatusNotifierItemAdaptor::menuPath());
    }
}

void StatusNotifierItem::setMenu(ExportedMenu* menu)
{
    m_menu = menu;
    // The adaptor has to be there before the export, and setting the same menu again adds no
    // second one.
    if (m_menu && !m_menu->findChild<DBusMenuAdaptor*>())
        new DBusMenuAdaptor(m_menu);
    if (m_started && m_menu)
        m_bus.registerObject(StatusNotifierItemAdaptor::menuPath(), m_menu, QDBusConnection::ExportAdaptors);
}

void StatusNotifierItem::start()
{
    if (std::exchange(m_started, true))
        return;
    m_bus.registerObject(ItemPath, this, QDBusConnection::ExportAdaptors);
    if (m_menu)
        m_bus.registerObject(StatusNotifierItemAdaptor::menuPath(), m_menu, QDBusConnection::ExportAdaptors);
    // From any sender: naming the watcher would make Qt look its owner up and wait.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        m_bus.connect(QString(), WatcherPath, WatcherService, QLatin1String(signal), this, SLOT(askForHost()));

    m_watcher = new QDBusServiceWatcher(WatcherService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { onWatcherOwner(owner); });

    // Some hosts only show items under a name of the StatusNotifierItem kind.
    QDBusMessage request = busDaemonCall(QStringLiteral("RequestName"));
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    request << m_serviceName << uint(4); // do not queue
    whenAnswered(m_bus, request, RegisterTimeoutMs, this, [this](QDBusPendingCallWatcher& reply) {
        const QDBusPendingReply<uint> answer = reply;
        // 1: the primary owner; otherwise the item is known by its connection's own name.
        if (answer.isError() || answer.value() != 1)
            m_serviceName = m_bus.baseService();
    });
    // Asked at once, not after the name's answer: the bus handles one
    // connection's messages in the order they were sent, so the name is taken
    // before the watcher can hear of the item, and the icon waits for one
    // answer of the bus, not two.
    QDBusMessage owner = busDaemonCall(QStringLiteral("GetNameOwner"));
    owner << WatcherService;
    whenAnswered(m_bus, owner, RegisterTimeoutMs, this, [this](QDBusPendingCallWatcher& ownerReply) {
        const QDBusPendingReply<QString> name = ownerReply;
        // A change seen by the service watcher meanwhile is newer than this answer.
        if (m_watcherOwner.isEmpty())
            onWatcherOwner(name.isError() ? QString() : name.value());
    });
    Q_EMIT stateChanged();
}

void StatusNotifierItem::askForWatcher(const QDBusConnection& bus, QObject* context, std::function<void(bool)> answered)
{
    QDBusMessage owner = busDaemonCall(QStringLiteral("NameHasOwner"));
    owner << WatcherService;
    whenAnswered(bus, owner, RegisterTimeoutMs, context,
                 [answered = std::move(answered)](QDBusPendingCallWatcher& reply) {
                     const QDBusPendingReply<bool> has = reply;
                     answered(!has.isError() && has.value());
                 });
}

QString StatusNotifierItem::takeActivationToken() { return std::exchange(m_activationToken, QString()); }

void StatusNotifierItem::onWatcherOwner(const QString& owner)
{
    // inTray() still speaks of the previous watcher here; its flags are cleared below.
    if (owner.isEmpty())
        qCDebug(lcTray, "no StatusNotifierWatcher on the bus%s", inTray() ? ": the tray host is gone" : "");
    else
        qCDebug(lcTray) << "StatusNotifierWatcher on the bus:" << owner;
    m_watcherOwner = owner;
    m_watcherKnown = true;
    m_retry.stop();
    ++m_attempt; // answers from the previous watcher no longer count
    m_registered = false;
    m_hostPresent = false;
    // Sent even if inTray() is unchanged: the first answer turns watcherKnown() true, and without
    // a watcher that is what sends TrayHost to an X11 tray.
    Q_EMIT stateChanged();
    if (!owner.isEmpty())
        registerWithWatcher();
}

void StatusNotifierItem::registerWithWatcher()
{
    if (m_watcherOwner.isEmpty() || m_serviceName.isEmpty())
        return;
    // Counting from 0, the first owner makes it 1 and this call 2; a new owner makes it 3 and the
    // next call 4, so a late reply carrying 2 is dropped.
    const quint64 attempt = ++m_attempt;
    QDBusMessage call = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    // Named by its object path, the item is known to the watcher by this
    // connection. Given the well-known name, GNOME's extension also watches that
    // name, and now and then its two set-ups of the item race and it drops the
    // icon for good.
    call << ItemPath;
    whenAnswered(m_bus, call, RegisterTimeoutMs, this, [this, attempt](QDBusPendingCallWatcher& reply) {
        if (attempt != m_attempt)
            return;
        if (reply.isError()) {
            qCDebug(lcTray) << "the watcher did not take the icon:" << reply.error().message() << "- asked again in"
                            << RetryMs << "ms";
            // A silent watcher fails the call after 5 seconds and is asked again 3 seconds later.
            retryLater();
            return;
        }
        // Taken: shown unless the watcher says it has no host (kded5 without a panel).
        setState(true, true);
        askForHost();
    });
}

void StatusNotifierItem::askForHost()
{
    if (m_watcherOwner.isEmpty())
        return;
    // Takes the current number without raising it, as a raise would discard a registration still
    // waiting for its reply.
    const quint64 attempt = m_attempt;
    QDBusMessage get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    whenAnswered(m_bus, get, RegisterTimeoutMs, this, [this, attempt](QDBusPendingCallWatcher& reply) {
        if (attempt != m_attempt)
            return;
        // m_registered is passed on as it is, so a host reported before the registration is
        // answered does not yet count as showing the icon.
        const QDBusPendingReply<QDBusVariant> answer = reply;
        // A watcher that cannot tell is taken to have a host: it took the icon.
        setState(m_registered, answer.isError() || answer.value().variant().toBool());
    });
}

void StatusNotifierItem::retryLater()
{
    // Without a watcher there is nobody to ask; the next owner change registers anew.
    if (!m_watcherOwner.isEmpty())
        m_retry.start();
}

void StatusNotifierItem::setState(bool registered, bool hostPresent)
{
    // Only a flip of inTray() is reported: going from neither flag to registered without a host
    // sends no signal.
    const bool before = inTray();
    m_registered = registered;
    m_hostPresent = hostPresent;
    if (inTray() == before)
        return;
    qCDebug(lcTray, "%s the icon", inTray() ? "a tray host on the bus shows" : "no tray host on the bus shows");
    Q_EMIT stateChanged();
}
