#include "WindowManager.h"

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QWindow>

#ifdef QUORVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace WindowManager {

#ifdef QUORVANE_HAVE_XCB
namespace {

// A reply of XCB's, freed with it.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> owned(Reply *reply)
{
    return Owned<Reply>(reply, &std::free);
}

// The X11 connection, a window's native window and the root window of its screen; nothing off
// X11, or for a window without a native window yet.
struct X11Window
{
    xcb_connection_t *connection;
    xcb_window_t window;
    xcb_window_t root;
};

std::optional<X11Window> x11Window(const QWindow *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !window->handle() || !x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const auto xWindow = xcb_window_t(window->winId());
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, xWindow), nullptr));
    if (!tree)
        return std::nullopt;
    return X11Window{c, xWindow, tree->root};
}

} // namespace
#endif

void cancelSystemMove(QWindow *window)
{
#ifdef QUORVANE_HAVE_XCB
    const std::optional<X11Window> x = x11Window(window);
    if (!x)
        return;
    static const char kName[] = "_NET_WM_MOVERESIZE";
    const auto atom = owned(xcb_intern_atom_reply(
        x->connection, xcb_intern_atom(x->connection, 1, sizeof kName - 1, kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return;
    // The EWMH message a client sends to the root window: _NET_WM_MOVERESIZE with the direction
    // _NET_WM_MOVERESIZE_CANCEL (11), from a normal application (1).
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = x->window;
    message.type = atom->atom;
    message.data.data32[2] = 11;
    message.data.data32[4] = 1;
    xcb_send_event(x->connection, 0, x->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(x->connection);
#else
    Q_UNUSED(window);
#endif
}

std::optional<QRect> geometryOnScreen(const QWindow *window)
{
#ifdef QUORVANE_HAVE_XCB
    const std::optional<X11Window> x = x11Window(window);
    if (!x)
        return std::nullopt;
    const auto at = owned(xcb_translate_coordinates_reply(
        x->connection, xcb_translate_coordinates(x->connection, x->window, x->root, 0, 0), nullptr));
    const auto size = owned(xcb_get_geometry_reply(x->connection, xcb_get_geometry(x->connection, x->window), nullptr));
    if (!at || !size)
        return std::nullopt;
    const QRect r(at->dst_x, at->dst_y, size->width, size->height);
    // In device pixels on the server; the program's coordinates are in device-independent ones.
    const qreal ratio = window->devicePixelRatio();
    return ratio > 0 && ratio != 1 ? QRect(r.topLeft() / ratio, r.size() / ratio) : r;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

} // namespace WindowManager
