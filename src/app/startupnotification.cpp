// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startupnotification.h"

#include <QGuiApplication>

#include <cstring>
#include <dlfcn.h>
#include <xcb/xcb.h>

namespace
{
// The functions of Qt's own libxcb, already loaded when the program runs on
// X11: nothing of it is loaded otherwise, nor linked into every launch.
struct Xcb
{
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_send_event) sendEvent = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    // Succeeds only when all six functions are found. The && chain stops at the first missing one
    // and leaves the later pointers null, so nothing here may be called unless this returned true.
    bool load()
    {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, and null
        // otherwise.
        void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return false;
        const auto take = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(library, name));
            return function != nullptr;
        };
        const bool all = take(internAtom, "xcb_intern_atom") && take(internAtomReply, "xcb_intern_atom_reply") &&
                         take(getSetup, "xcb_get_setup") && take(rootsIterator, "xcb_setup_roots_iterator") &&
                         take(sendEvent, "xcb_send_event") && take(flush, "xcb_flush");
        ::dlclose(library); // still loaded: Qt holds it
        return all;
    }

    // Blocks for a round trip to the X server. The 0 asks the server to create the atom if it does
    // not exist yet, so XCB_ATOM_NONE means that the request failed. libxcb allocates the reply
    // with malloc, and the caller has to free it.
    xcb_atom_t atom(xcb_connection_t* connection, const char* name) const
    {
        xcb_intern_atom_reply_t* reply =
            internAtomReply(connection, internAtom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
};
} // namespace

namespace StartupNotification
{
QByteArray removeMessage(const QByteArray& id)
{
    QByteArray quoted;
    for (const char c : id) {
        // An id of a"b becomes remove: ID="a\"b", so a quote inside the id cannot end the value
        // early.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

void complete(const QByteArray& id)
{
    if (id.isEmpty())
        return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    static Xcb xcb;
    static const bool loaded = connection && xcb.load();
    if (!connection || !loaded)
        return;
    // The iterator starts at the first screen of the connection, so its root window gets the
    // message.
    const xcb_window_t root = xcb.rootsIterator(xcb.getSetup(connection)).data->root;
    const xcb_atom_t begin = xcb.atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = xcb.atom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    // The message and its closing NUL, 20 bytes an event: the first of type
    // _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, to every client that
    // watches the root window's properties.
    const QByteArray message = removeMessage(id) + '\0';
    // A 10-character id without escapes makes 23 characters and the NUL, 24 bytes: one event with
    // 20 and a second with 4.
    for (qsizetype sent = 0; sent < message.size(); sent += 20) {
        // Zeroed anew for each event, so the unused bytes after a short last piece are 0 and not
        // left from the piece before.
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = root;
        event.type = sent == 0 ? begin : more;
        std::memcpy(event.data.data8, message.constData() + sent,
                    size_t(std::min<qsizetype>(20, message.size() - sent)));
        xcb.sendEvent(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    // xcb_send_event only queues the events in the connection's buffer; without the flush they
    // could stay there unsent.
    xcb.flush(connection);
}
} // namespace StartupNotification
