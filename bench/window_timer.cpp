// The start-up benchmark's stopwatch: starts a program, prints its process id and the microseconds until the
// X server maps a top-level window of that process, then waits for the program to end. It waits on the
// server's events rather than asking again and again, so the time is read when the window is mapped and
// nothing it runs competes with the program measured. The program's output goes to standard error.
// Usage: window_timer PROGRAM [ARGUMENT...]   (exit status 2: the program ended before a window showed;
// 3: no window within 20 s, the program is ended)
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Limit = std::chrono::seconds(20);

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The process that a window says it belongs to (_NET_WM_PID), or 0.
pid_t ownerOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->value_len != 1)
        return 0;
    return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: window_timer PROGRAM [ARGUMENT...]\n", stderr);
        return 1;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("window_timer: no X server answers\n", stderr);
        return 1;
    }
    // Every window mapped on the root (no window manager reparents them in the benchmark's server).
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const char pidName[] = "_NET_WM_PID";
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof pidName - 1, pidName),
                              nullptr),
        &std::free);
    if (!atom)
        return 1;
    const xcb_atom_t pidAtom = atom->atom;

    // The program writes to this one's standard error, so standard output carries the result alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[1], &actions, nullptr, argv + 1, environ) != 0) {
        std::perror("window_timer");
        return 1;
    }
    posix_spawn_file_actions_destroy(&actions);

    pollfd events{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (Clock::now() - start < Limit) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto shown = Clock::now();
            xcb_window_t window = XCB_NONE;
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
            std::free(event);
            if (window != XCB_NONE && ownerOf(connection, window, pidAtom) == child) {
                const auto us = std::chrono::duration_cast<std::chrono::microseconds>(shown - start).count();
                std::printf("%d %lld\n", int(child), (long long)us);
                std::fflush(stdout);
                xcb_disconnect(connection);
                int status = 0;
                waitpid(child, &status, 0);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection))
            return 1;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return 2;
        poll(&events, 1, 50);
    }
    kill(child, SIGTERM);
    return 3;
}
