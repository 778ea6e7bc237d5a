/*
 * Lists the windows that the X11 window manager marks as kept above others, with their outer
 * rectangles and frame widths. It reads the client list from the root window, keeps the clients
 * whose state holds the above atom, then asks for each one's size, position and frame. On a
 * platform other than X11 the list is empty.
 */
#include "platform/gui/StayOnTopWindows.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace bexa {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb replies are allocated with malloc and belong to the caller, so they are released with free.
template <class Reply>
ReplyPtr<Reply> owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t* connection, std::string_view name)
{
    // The 1 asks for existing atoms only: a name nobody has registered gives XCB_ATOM_NONE.
    const auto reply = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of 32-bit items (windows, atoms, cardinals); empty when the window has none.
std::vector<uint32_t> property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    if (name == XCB_ATOM_NONE)
        return {};
    // The length counts 32-bit units, so at most 4096 items are read.
    const auto reply = owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes are 3 items.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

std::vector<StayOnTopWindows::Window> StayOnTopWindows::list()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = atom(connection, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t extents = atom(connection, "_NET_FRAME_EXTENTS");
    std::vector<Window> windows;
    for (const uint32_t client : property(connection, root, atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> states = property(connection, client, state, XCB_ATOM_ATOM);
        if (above == XCB_ATOM_NONE || std::find(states.begin(), states.end(), above) == states.end())
            continue;
        const auto geometry =
            owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
        // A window manager may place the client inside a frame window, so its own x and y can be
        // relative to that frame; translating its corner gives root coordinates.
        const auto origin = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr));
        // A window can close between the requests, and is then left out.
        if (!geometry || !origin)
            continue;
        QMargins decoration;
        if (const std::vector<uint32_t> frame = property(connection, client, extents, XCB_ATOM_CARDINAL);
            frame.size() == 4) {
            // The property's order is left, right, top, bottom, but QMargins takes left, top,
            // right, bottom: 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
            decoration = QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                                  static_cast<int>(frame[3]));
        }
        const QRect inside(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        // With those margins a client of 400 by 300 at (100, 130) is listed as 403 by 334 at (99,
        // 100).
        windows.push_back(Window{inside.marginsAdded(decoration), decoration});
    }
    return windows;
}

} // namespace bexa
