#include "WindowManager.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWindow>

#ifdef QUORVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace WindowManager {

void cancelSystemMove(QWindow *window)
{
#ifdef QUORVANE_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !x11 || !x11->connection())
        return;
    xcb_connection_t *c = x11->connection();
    const auto xWindow = xcb_window_t(window->winId());
    static const char kName[] = "_NET_WM_MOVERESIZE";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, sizeof kName - 1, kName), nullptr);
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, xWindow), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE && tree) {
        // The EWMH message a client sends to the root window: _NET_WM_MOVERESIZE with the
        // direction _NET_WM_MOVERESIZE_CANCEL (11), from a normal application (1).
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xWindow;
        message.type = atom->atom;
        message.data.data32[2] = 11;
        message.data.data32[4] = 1;
        xcb_send_event(c, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(c);
    }
    std::free(atom);
    std::free(tree);
#else
    Q_UNUSED(window);
#endif
}

std::optional<QPoint> topLeftOnScreen(const QWindow *window)
{
#ifdef QUORVANE_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!window || !window->handle() || !x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t *c = x11->connection();
    const auto xWindow = xcb_window_t(window->winId());
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, xWindow), nullptr);
    if (!tree)
        return std::nullopt;
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xWindow, tree->root, 0, 0), nullptr);
    std::free(tree);
    if (!at)
        return std::nullopt;
    const QPoint point(at->dst_x, at->dst_y);
    std::free(at);
    // In device pixels on the server; the program's coordinates are in device-independent ones.
    return window->devicePixelRatio() > 0 ? point / window->devicePixelRatio() : point;
#else
    Q_UNUSED(window);
    return std::nullopt;
#endif
}

} // namespace WindowManager
