// Presses and releases one key in the window with the given title on the X display, as a
// player would (sent as key events to that window). A tool of the window test.
//
// Usage: host_x_key TITLE KEYSYM      e.g. host_x_key "Lumo Royal Salon" F11

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

Window findByTitle(Display* d, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            found = findByTitle(d, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: host_x_key TITLE KEYSYM\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "host_x_key: no display\n");
        return 1;
    }
    const Window w = findByTitle(d, DefaultRootWindow(d), argv[1]);
    const KeySym sym = XStringToKeysym(argv[2]);
    if (!w || sym == NoSymbol) {
        std::fprintf(stderr, "host_x_key: no window '%s' or no key '%s'\n", argv[1], argv[2]);
        return 1;
    }
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    for (const int type : {KeyPress, KeyRelease}) {
        XKeyEvent e{};
        e.type = type;
        e.display = d;
        e.window = w;
        e.root = DefaultRootWindow(d);
        e.same_screen = True;
        e.keycode = XKeysymToKeycode(d, sym);
        e.time = CurrentTime;
        XSendEvent(d, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask,
                   reinterpret_cast<XEvent*>(&e));
    }
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
