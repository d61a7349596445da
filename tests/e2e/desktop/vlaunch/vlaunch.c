// SPDX-License-Identifier: GPL-3.0-or-later
// A launcher as the desktop's own run dialogs are: it maps a small window of its
// own, waits until it has the keyboard focus and the user presses a key (or clicks)
// in it, asks the compositor for an activation token for that input, then runs the
// command with XDG_ACTIVATION_TOKEN set to it and exits with the command's status.
//
//   vlaunch [--linger SECONDS] [--timeout SECONDS] [--app-id ID] -- COMMAND ARGS...
//
// The token is asked for the application ID (default vantrel) the command's window has.
// --timeout bounds the wait for the window, the focus, the key press and the token
// together (20 s); --linger keeps its window focused that long after the command
// ended (1 s: a compositor may grant the activation only while the token's owner is
// still the active window).
// It tells on stderr what happens: "focused", "input", "token", "ran", "failed".
#define _GNU_SOURCE
#include "xdg-activation-v1.h"
#include "xdg-shell.h"
#include <errno.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

// The pixel size behind the buffer arithmetic and the damage rectangle. At 4 bytes a pixel a row
// takes 240 * 4 = 960 bytes and the whole buffer 960 * 120 = 115200.
enum
{
    Width = 240,
    Height = 120
};

// State shared between main and the Wayland listeners, which get a pointer to it as their user
// data. Callbacks set the fields while events are dispatched, and wait_until watches them. It
// starts zeroed, so a null global means the compositor has not announced it.
struct launcher
{
    struct wl_display* display;
    struct wl_compositor* compositor;
    struct wl_shm* shm;
    struct wl_seat* seat;
    struct xdg_wm_base* wm_base;
    struct xdg_activation_v1* activation;
    struct wl_surface* surface;
    struct xdg_surface* xdg_surface;
    int configured;
    // Follows keyboard enter and leave, so unlike configured and have_input it can fall back to 0.
    int focused;
    uint32_t input_serial; // of the key press or button press that launches
    int have_input;
    // Heap copy made by token_done; null until the compositor has answered.
    char* token;
    // Ends a wait in progress early, so main reports the step it was waiting for as failed.
    int closed;
};

// Zero point of the times printed by say; main sets it before anything else.
static double started;

// Uses the monotonic clock, so a change of the wall clock cannot stretch or cut a deadline.
static double seconds(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// Writes one line to stderr, adding the newline itself, with the time since the start: 1.25 s
// after it the prefix is "vlaunch 1.250: ".
static void say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "vlaunch %.3f: ", seconds() - started);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
    va_end(args);
}

// -- the window --------------------------------------------------------------------------
static void wm_base_ping(void* data, struct xdg_wm_base* base, uint32_t serial)
{
    (void)data;
    xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {wm_base_ping};

// The configure must be acknowledged before a buffer is committed to the surface, which is why
// main waits for this flag before it attaches one.
static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial)
{
    struct launcher* l = data;
    xdg_surface_ack_configure(surface, serial);
    l->configured = 1;
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

// The suggested size and states are ignored: the window keeps its fixed size.
static void toplevel_configure(void* data, struct xdg_toplevel* t, int32_t w, int32_t h, struct wl_array* states)
{
    (void)data;
    (void)t;
    (void)w;
    (void)h;
    (void)states;
}
static void toplevel_close(void* data, struct xdg_toplevel* t)
{
    (void)t;
    ((struct launcher*)data)->closed = 1;
}
static const struct xdg_toplevel_listener toplevel_listener = {.configure = toplevel_configure,
                                                               .close = toplevel_close};

// One buffer of one colour, the window's whole content.
static struct wl_buffer* solid_buffer(struct wl_shm* shm, uint32_t argb)
{
    const int stride = Width * 4, size = stride * Height;
    int fd = memfd_create("vlaunch", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return NULL;
    // The mapping has to be shared, so that the pixels land in the file the compositor maps too,
    // not in a private copy.
    uint32_t* pixels = mmap(NULL, (size_t)size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return NULL;
    }
    for (int i = 0; i < Width * Height; ++i)
        pixels[i] = argb;
    munmap(pixels, (size_t)size);
    struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
    struct wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, stride, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive, so the pool object can go at once. The descriptor
    // can be closed as well, since libwayland duplicated it when the request was queued.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// -- input -------------------------------------------------------------------------------
static void kb_keymap(void* d, struct wl_keyboard* k, uint32_t f, int32_t fd, uint32_t s)
{
    (void)d;
    (void)k;
    (void)f;
    (void)s;
    // The descriptor belongs to the receiver and would leak if left open. The keymap itself is not
    // needed, as keys are only logged by their raw code.
    close(fd);
}
static void kb_enter(void* data, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s, struct wl_array* keys)
{
    struct launcher* l = data;
    (void)k;
    (void)keys;
    if (s != l->surface)
        return;
    l->focused = 1;
    say("focused (keyboard enter, serial %u)", serial);
}
static void kb_leave(void* data, struct wl_keyboard* k, uint32_t serial, struct wl_surface* s)
{
    struct launcher* l = data;
    (void)k;
    if (s == l->surface && l->focused) {
        l->focused = 0;
        say("lost the keyboard focus (serial %u)", serial);
    }
}
// Takes the first press only. Releases are skipped, so letting go of a key held since before the
// window appeared does not launch anything, and keys already down when focus arrives are not
// counted either, because kb_enter ignores its list.
static void kb_key(void* data, struct wl_keyboard* k, uint32_t serial, uint32_t time, uint32_t key, uint32_t state)
{
    struct launcher* l = data;
    (void)k;
    (void)time;
    // Once have_input is set the serial stays fixed: after presses with serials 41 and 42,
    // input_serial is still 41.
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED && !l->have_input) {
        l->input_serial = serial;
        l->have_input = 1;
        say("input (key %u pressed, serial %u)", key, serial);
    }
}
static void kb_modifiers(void* d, struct wl_keyboard* k, uint32_t s, uint32_t a, uint32_t b, uint32_t c, uint32_t g)
{
    (void)d;
    (void)k;
    (void)s;
    (void)a;
    (void)b;
    (void)c;
    (void)g;
}
static void kb_repeat(void* d, struct wl_keyboard* k, int32_t rate, int32_t delay)
{
    (void)d;
    (void)k;
    (void)rate;
    (void)delay;
}
// libwayland aborts on an event whose handler is null, so the table fills every event of the bound
// version, including repeat_info, which came with version 4.
static const struct wl_keyboard_listener keyboard_listener = {.keymap = kb_keymap,
                                                              .enter = kb_enter,
                                                              .leave = kb_leave,
                                                              .key = kb_key,
                                                              .modifiers = kb_modifiers,
                                                              .repeat_info = kb_repeat};

static void ptr_enter(void* d, struct wl_pointer* p, uint32_t s, struct wl_surface* w, wl_fixed_t x, wl_fixed_t y)
{
    (void)d;
    (void)p;
    (void)s;
    (void)w;
    (void)x;
    (void)y;
}
static void ptr_leave(void* d, struct wl_pointer* p, uint32_t s, struct wl_surface* w)
{
    (void)d;
    (void)p;
    (void)s;
    (void)w;
}
static void ptr_motion(void* d, struct wl_pointer* p, uint32_t t, wl_fixed_t x, wl_fixed_t y)
{
    (void)d;
    (void)p;
    (void)t;
    (void)x;
    (void)y;
}
// Shares have_input with kb_key, so whichever press comes first supplies the serial. A click may
// arrive before the keyboard focus does; main's wait for input then returns at once.
static void ptr_button(void* data, struct wl_pointer* p, uint32_t serial, uint32_t time, uint32_t button,
                       uint32_t state)
{
    struct launcher* l = data;
    (void)p;
    (void)time;
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && !l->have_input) {
        l->input_serial = serial;
        l->have_input = 1;
        say("input (button %u pressed, serial %u)", button, serial);
    }
}
static void ptr_axis(void* d, struct wl_pointer* p, uint32_t t, uint32_t a, wl_fixed_t v)
{
    (void)d;
    (void)p;
    (void)t;
    (void)a;
    (void)v;
}
static const struct wl_pointer_listener pointer_listener = {
    .enter = ptr_enter, .leave = ptr_leave, .motion = ptr_motion, .button = ptr_button, .axis = ptr_axis};

// The event is sent again whenever the seat's devices change. The static pointers keep a repeat
// from creating a second keyboard or pointer, which would report each press twice.
static void seat_capabilities(void* data, struct wl_seat* seat, uint32_t caps)
{
    static struct wl_keyboard* keyboard;
    static struct wl_pointer* pointer;
    if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard) {
        keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard, &keyboard_listener, data);
    }
    if ((caps & WL_SEAT_CAPABILITY_POINTER) && !pointer) {
        pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer, &pointer_listener, data);
    }
}
static void seat_name(void* d, struct wl_seat* s, const char* n)
{
    (void)d;
    (void)s;
    (void)n;
}
static const struct wl_seat_listener seat_listener = {seat_capabilities, seat_name};

// -- globals and the token ---------------------------------------------------------------
static void registry_global(void* data, struct wl_registry* r, uint32_t name, const char* iface, uint32_t version)
{
    struct launcher* l = data;
    if (!strcmp(iface, wl_compositor_interface.name))
        l->compositor = wl_registry_bind(r, name, &wl_compositor_interface, 1);
    else if (!strcmp(iface, wl_shm_interface.name))
        l->shm = wl_registry_bind(r, name, &wl_shm_interface, 1);
    else if (!strcmp(iface, wl_seat_interface.name) && !l->seat) {
        // Version 4: the pointer events of later versions (frame, axis source) are of no use here.
        l->seat = wl_registry_bind(r, name, &wl_seat_interface, version < 4 ? version : 4);
        wl_seat_add_listener(l->seat, &seat_listener, l);
    } else if (!strcmp(iface, xdg_wm_base_interface.name)) {
        l->wm_base = wl_registry_bind(r, name, &xdg_wm_base_interface, 1);
        xdg_wm_base_add_listener(l->wm_base, &wm_base_listener, l);
    } else if (!strcmp(iface, xdg_activation_v1_interface.name))
        l->activation = wl_registry_bind(r, name, &xdg_activation_v1_interface, 1);
}
static void registry_remove(void* d, struct wl_registry* r, uint32_t n)
{
    (void)d;
    (void)r;
    (void)n;
}
static const struct wl_registry_listener registry_listener = {registry_global, registry_remove};

// The string belongs to the event and is gone once the callback returns, hence the copy. Storing
// it is also what ends main's wait for the token.
static void token_done(void* data, struct xdg_activation_token_v1* t, const char* token)
{
    (void)t;
    ((struct launcher*)data)->token = strdup(token);
}
static const struct xdg_activation_token_v1_listener token_listener = {token_done};

// Dispatches until *flag is set or the deadline passes; 0 on timeout or a lost display.
static int wait_until(struct launcher* l, const int* flag, const void* const* pointer, double deadline)
{
    // The caller passes either a flag or a pointer to watch and NULL for the other. The condition
    // is tested before the close and the deadline, so something that has already happened counts
    // as success even when time is up.
    while (!(flag && *flag) && !(pointer && *pointer)) {
        if (l->closed)
            return 0;
        // Requests are only buffered until flushed; without this the compositor might never see
        // the request whose answer is awaited.
        wl_display_flush(l->display);
        const double left = deadline - seconds();
        if (left <= 0)
            return 0;
        // Nonzero means events are already queued. They are dispatched and the condition tested
        // again, as polling the socket now could sleep although the answer has already been read.
        if (wl_display_prepare_read(l->display) != 0) {
            if (wl_display_dispatch_pending(l->display) < 0)
                return 0;
            continue;
        }
        struct pollfd fd = {wl_display_get_fd(l->display), POLLIN, 0};
        // The conversion to milliseconds truncates, so 1 is added: 0.0004 s left gives a wait of 1
        // ms instead of a busy loop with 0, and 1.5 s gives 1501.
        const int ready = poll(&fd, 1, (int)(left * 1000) + 1);
        if (ready > 0) {
            if (wl_display_read_events(l->display) < 0)
                return 0;
        } else {
            // A successful prepare_read must be paired with a read or a cancel. A timeout and an
            // interrupted poll both come here, and the next round works out the time left afresh.
            wl_display_cancel_read(l->display);
        }
        // Reading only queues the events; this call runs the listeners that set the watched
        // fields.
        if (wl_display_dispatch_pending(l->display) < 0)
            return 0;
    }
    return 1;
}

// Runs the command and blocks until it ends. Returns its exit status, 128 plus the signal number
// if a signal killed it (SIGTERM, 15, gives 143), or -1 if fork or waitpid failed.
static int run(char** argv, const char* token)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        // Changed in the child only. An inherited startup ID would belong to an earlier launch, so
        // the command sees just the new token.
        unsetenv("DESKTOP_STARTUP_ID");
        setenv("XDG_ACTIVATION_TOKEN", token, 1);
        execvp(argv[0], argv);
        fprintf(stderr, "vlaunch: cannot run %s: %s\n", argv[0], strerror(errno));
        // Reached only if execvp failed. _exit leaves the parent's exit handlers and stdio buffers
        // alone, and 127 is the shell's status for a command that was not found.
        _exit(127);
    }
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Exits with 2 for wrong usage, 125 when the launch itself fails, and otherwise with the command's
// status.
int main(int argc, char** argv)
{
    started = seconds();
    double linger = 1.0, timeout = 20.0;
    int i = 1;
    const char* app_id = "vantrel";
    for (; i < argc && strcmp(argv[i], "--"); ++i) {
        // An option without a value falls through to the break and so to the usage text. atof
        // turns text that is no number into 0.
        if (!strcmp(argv[i], "--linger") && i + 1 < argc)
            linger = atof(argv[++i]);
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc)
            timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "--app-id") && i + 1 < argc)
            app_id = argv[++i];
        else
            break;
    }
    // The index test comes first, so argv[i] is not compared when the loop ran off the end. With
    // "vlaunch --linger 2 -- cmd", argc is 5 and i stops at 3, so the command starts at argv[4]; a
    // bare "vlaunch --" has i = 1 = argc - 1 and is refused.
    if (i >= argc - 1 || strcmp(argv[i], "--")) {
        fprintf(stderr, "usage: vlaunch [--linger SECONDS] [--timeout SECONDS] [--app-id ID] "
                        "-- COMMAND ARGS...\n");
        return 2;
    }
    char** command = argv + i + 1;

    struct launcher l = {0};
    l.display = wl_display_connect(NULL);
    if (!l.display) {
        say("failed: cannot connect to the Wayland display");
        return 125;
    }
    wl_registry_add_listener(wl_display_get_registry(l.display), &registry_listener, &l);
    // The registry announces its globals before the roundtrip's reply, so a pointer still null
    // afterwards means the compositor lacks that global.
    wl_display_roundtrip(l.display);
    if (!l.compositor || !l.shm || !l.seat || !l.wm_base || !l.activation) {
        say("failed: the compositor lacks %s", !l.activation ? "xdg_activation_v1" : "a core global or xdg_wm_base");
        return 125;
    }

    l.surface = wl_compositor_create_surface(l.compositor);
    l.xdg_surface = xdg_wm_base_get_xdg_surface(l.wm_base, l.surface);
    xdg_surface_add_listener(l.xdg_surface, &surface_listener, &l);
    struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(l.xdg_surface);
    xdg_toplevel_add_listener(toplevel, &toplevel_listener, &l);
    xdg_toplevel_set_app_id(toplevel, "vlaunch");
    xdg_toplevel_set_title(toplevel, "vlaunch");
    // This first commit carries no buffer: it asks for the initial configure, and xdg-shell
    // forbids attaching one before that.
    wl_surface_commit(l.surface);
    // One deadline serves all four waits: with 20 s, a focus that comes after 12 s leaves 8 s for
    // the key press and the token.
    const double deadline = seconds() + timeout;
    if (!wait_until(&l, &l.configured, NULL, deadline)) {
        say("failed: the window was never configured");
        return 125;
    }
    struct wl_buffer* buffer = solid_buffer(l.shm, 0xff3060a0);
    if (!buffer) {
        say("failed: no buffer: %s", strerror(errno));
        return 125;
    }
    wl_surface_attach(l.surface, buffer, 0, 0);
    wl_surface_damage(l.surface, 0, 0, Width, Height);
    // Attach and damage take effect only with this commit, which maps the window; the keyboard
    // focus can come only after that.
    wl_surface_commit(l.surface);
    say("mapped");

    if (!wait_until(&l, &l.focused, NULL, deadline)) {
        say("failed: the window never got the keyboard focus");
        return 125;
    }
    if (!wait_until(&l, &l.have_input, NULL, deadline)) {
        say("failed: no key or button was pressed in the window");
        return 125;
    }
    const uint32_t serial = l.input_serial;

    struct xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(l.activation);
    xdg_activation_token_v1_add_listener(request, &token_listener, &l);
    // The serial, seat and surface tie the request to the user's press, which lets the compositor
    // judge whether to honour the token. They must be set before the commit, which sends the
    // request off for its answer.
    xdg_activation_token_v1_set_serial(request, serial, l.seat);
    xdg_activation_token_v1_set_surface(request, l.surface);
    xdg_activation_token_v1_set_app_id(request, app_id);
    xdg_activation_token_v1_commit(request);
    if (!wait_until(&l, NULL, (const void* const*)&l.token, deadline)) {
        say("failed: the compositor sent no token for serial %u", serial);
        return 125;
    }
    say("token %s (serial %u)%s", l.token, serial, l.focused ? "" : ", the window no longer has the focus");
    // The token was copied, so it outlives the request object. The flush matters because run
    // blocks without touching the display.
    xdg_activation_token_v1_destroy(request);
    wl_display_flush(l.display);

    const int status = run(command, l.token);
    say("ran %s: status %d", command[0], status);
    // Keeps answering the compositor (pings) while it lingers.
    const int never = 0;
    // The flag stays 0, so this is a plain delay that still dispatches events. It counts from the
    // command's end and is cut short if the window is closed or the display is lost.
    wait_until(&l, &never, NULL, seconds() + linger);
    wl_display_disconnect(l.display);
    return status < 0 ? 125 : status;
}
