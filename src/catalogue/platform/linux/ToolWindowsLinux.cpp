// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/ToolWindows.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The X11 connection when the windows are X11 ones; none otherwise.
xcb_connection_t *x11Connection()
{
    // (The offscreen platform answers as an X11 one too, with no connection.)
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 ? x11->connection() : nullptr;
}

} // namespace

bool desktopShowsOpacity()
{
    // A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs.
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return true;
    const xcb_atom_t manager = atom(connection, "_NET_WM_CM_S0");
    if (manager == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

void keepOutOfTaskSwitchers(QWidget &window)
{
    // X11 taskbars differ on utility windows (some list them): the window says
    // so itself. A Wayland compositor has no such request, and decides alone.
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> wanted{atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE || wanted[0] == XCB_ATOM_NONE || wanted[1] == XCB_ATOM_NONE)
        return;

    // Set on the window before it is mapped, beside the states it already has:
    // Qt keeps them when it maps the window.
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        if (reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto *held = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
            states.assign(held, held + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        }
        std::free(reply);
    }
    for (const xcb_atom_t add : wanted) {
        if (std::find(states.begin(), states.end(), add) == states.end())
            states.push_back(add);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

std::optional<QPoint> shownAt(const QWidget &window)
{
    if (!window.isVisible())
        return std::nullopt;
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return window.geometry().topLeft();
    // Asked of the X server itself: the toolkit's idea of the place is the
    // one it asked for until the window manager's answer comes.
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    if (!viewable)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t *place =
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
    if (!place)
        return std::nullopt;
    const qreal ratio = window.devicePixelRatioF();
    const QPoint at(qRound(place->dst_x / ratio), qRound(place->dst_y / ratio));
    std::free(place);
    return at;
}
