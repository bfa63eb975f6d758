/*
 * Lists the viewable top-level windows of the X server with their titles, and activates one of
 * them by id. Each public call opens its own XConnection, which installs an error handler that
 * ignores errors for as long as the connection is open, so a window that vanishes partway through
 * a query does not end the program. Windows are taken from the root's children in the order
 * XQueryTree gives them. Each title is read from the client window, found breadth-first under the
 * frame by its WM_STATE property. The title is _NET_WM_NAME as UTF-8, converted to Windows-1252,
 * with WM_NAME as the fallback.
 */
#include "lapscope/platform/top_level_windows.h"

#include <QString>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <memory>

#include "lapscope/platform/text_codec.h"

namespace lapscope {

namespace {

// A window may vanish between two requests; its errors must not end the program, which is
// what Xlib's default handler does.
int ignore_error(Display*, XErrorEvent*)
{
    return 0;
}

// One connection to the X server with errors ignored while it is open.
class XConnection {
public:
    XConnection() : display_(XOpenDisplay(nullptr))
    {
        // The handler is swapped only when the display opened, which matches the early return in
        // the destructor.
        if (display_)
            previous_handler_ = XSetErrorHandler(ignore_error);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection()
    {
        if (!display_)
            return;
        // The sync comes before the restore: errors from requests still queued arrive while
        // ignore_error is installed instead of reaching the previous handler.
        XSync(display_, False);
        XSetErrorHandler(previous_handler_);
        XCloseDisplay(display_);
    }

    Display* display() const { return display_; }
    Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

private:
    Display* display_;
    XErrorHandler previous_handler_ = nullptr;
};

struct XFreeDeleter {
    void operator()(void* data) const
    {
        if (data)
            XFree(data);
    }
};

std::vector<Window> children_of(Display* display, Window parent)
{
    Window root = 0;
    Window parent_of_parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // On failure the result is empty, so a window that is gone simply has no children.
    if (!XQueryTree(display, parent, &root, &parent_of_parent, &children, &count))
        return {};
    // Frees Xlib's array when the function returns, after the vector has been built from it.
    std::unique_ptr<Window, XFreeDeleter> owned(children);
    return std::vector<Window>(children, children + count);
}

bool has_property(const XConnection& x, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // A length of zero is asked for: only the returned type matters, and it is None when the
    // window lacks the property.
    const int status = XGetWindowProperty(x.display(), window, property, 0, 0, False, AnyPropertyType, &type, &format,
                                          &items, &remaining, &data);
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    return status == Success && type != None;
}

// Under a window manager the top-level window is its frame; the program's own window, the
// one with WM_STATE, lies inside it. Without a manager it is the window itself.
Window client_window(const XConnection& x, Window top_level)
{
    const Atom wm_state = x.atom("WM_STATE");
    std::vector<Window> pending{top_level};
    // An index is used rather than an iterator, because push_back may reallocate. For example,
    // frame F with children A and B, where only B has WM_STATE: [F] becomes [F,A,B], A's children
    // are appended after B, and B is returned before any of them is checked.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        if (has_property(x, pending[next], wm_state))
            return pending[next];
        for (Window child : children_of(x.display(), pending[next]))
            pending.push_back(child);
    }
    return top_level;
}

std::string window_title(const XConnection& x, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most 4096 bytes of the name are read.
    if (XGetWindowProperty(x.display(), window, x.atom("_NET_WM_NAME"), 0, 1024, False, x.atom("UTF8_STRING"), &type,
                           &format, &items, &remaining, &data) == Success &&
        data) {
        std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
        // Any other format, or no items, falls through to WM_NAME.
        if (format == 8 && items > 0)
            return to_cp1252(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(items)));
    }
    char* name = nullptr;
    if (XFetchName(x.display(), window, &name) && name) {
        std::unique_ptr<char, XFreeDeleter> owned(name);
        return name;  // WM_NAME is Latin-1, which Windows-1252 extends
    }
    // The title is empty when neither property gives one.
    return {};
}

bool is_viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    // False when the window is gone (the call fails) or is not viewable.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void request_activation(const XConnection& x, Window client)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = x.atom("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // from a pager: window managers honour it without a user time
    event.xclient.data.l[1] = CurrentTime;
    // Sent to the root with the redirect masks, which is where a window manager following EWMH
    // listens for it.
    XSendEvent(x.display(), DefaultRootWindow(x.display()), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

}  // namespace

std::vector<TopLevelWindow> top_level_windows()
{
    const XConnection x;
    if (!x.display())
        return {};
    std::vector<TopLevelWindow> windows;
    for (Window window : children_of(x.display(), DefaultRootWindow(x.display()))) {
        if (is_viewable(x.display(), window))
            windows.push_back({window, window_title(x, client_window(x, window))});
    }
    return windows;
}

bool activate_window(unsigned long id)
{
    const XConnection x;
    // Checked first, so a vanished id returns false before any request is made.
    if (!x.display() || !is_viewable(x.display(), id))
        return false;
    const Window client = client_window(x, id);
    // The top-level id, the frame under a manager, is raised, while focus goes to the client
    // inside it.
    XRaiseWindow(x.display(), id);
    // Focus is set directly as well as requested, so activation also works without a window
    // manager.
    XSetInputFocus(x.display(), client, RevertToParent, CurrentTime);
    request_activation(x, client);
    // Waits until the server has handled the requests; their errors are ignored, so true says only
    // that the window was viewable when checked.
    XSync(x.display(), False);
    return true;
}

}  // namespace lapscope
