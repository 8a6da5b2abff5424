// An X client that takes the CLIPBOARD and never answers a request for its
// contents, as a hung program would. Prints "owner" once it holds the
// clipboard and "request" for each request it leaves unanswered; runs
// until it is ended.
#include "XcbReply.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>

using huevora::XcbReply;

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fputs("no X display\n", stderr);
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "CLIPBOARD";
    const XcbReply atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    if (!atom)
        return 1;
    const xcb_atom_t clipboard = atom->atom;

    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    const XcbReply owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
    if (!owner || owner->owner != window) {
        std::fputs("did not get the clipboard\n", stderr);
        return 1;
    }
    std::puts("owner");
    std::fflush(stdout);

    while (const XcbReply event{xcb_wait_for_event(c)}) {
        if ((event->response_type & 0x7F) == XCB_SELECTION_REQUEST) {
            std::puts("request");
            std::fflush(stdout);
        }
    }
    xcb_disconnect(c);
    return 0;
}
