#include "gui/controls/NativeWindows.h"

#if JUCE_LINUX || JUCE_BSD

// The toolkit's own X connection and its run-time bindings of Xlib.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <unistd.h>
#include <vector>

namespace
{
/** A display connection and the run-time bindings of Xlib to ask on it. */
struct XConnection
{
    ::Display* display = nullptr;
    juce::X11Symbols* x = nullptr;
};

/** The toolkit's own display connection, locked for one operation; none before the toolkit has
    made a window, and then there is nothing of ours to ask about. A connection of our own for each
    question would reach the server dozens of times a second while a window is lifted. An error on it
    (a window that vanished meanwhile) goes to the handler that the plug-in keeps for its connections. */
class ToolkitDisplay : public XConnection
{
public:
    ToolkitDisplay()
    {
        if (auto* windows = juce::XWindowSystem::getInstanceWithoutCreating(); windows != nullptr && windows->getDisplay() != nullptr)
        {
            display = windows->getDisplay();
            x = juce::X11Symbols::getInstance();
        }
    }

private:
    juce::XWindowSystemUtilities::ScopedXLock lock;
};

constexpr int maxDepth = 64; // windows nested deeper than this are no window tree a desktop makes

/** The window's parent, or None for a top-level window (or one that is gone). */
Window parentOf (const XConnection& c, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (c.x->xQueryTree (c.display, window, &root, &parent, &children, &count) == 0)
        return None;

    if (children != nullptr)
        c.x->xFree (children);

    return parent == root ? None : parent;
}

bool isMappedWithAncestors (const XConnection& c, Window window)
{
    XWindowAttributes attributes{};
    return c.x->xGetWindowAttributes (c.display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** True when the focus is on the window or on one of its descendants. */
bool focusIsWithin (const XConnection& c, Window window)
{
    Window focus = 0;
    int revertTo = 0;
    c.x->xGetInputFocus (c.display, &focus, &revertTo);

    // Walk up from the focused window: it may be a child that an embedding protocol focused.
    for (int depth = 0; focus != None && focus != PointerRoot && depth < maxDepth; ++depth)
    {
        if (focus == window)
            return true;

        focus = parentOf (c, focus);
    }

    return false;
}

/** The connections our watches opened, read by the error handler on any thread: a slot is null
    while free. A watch finds none free only when something opens them without end. */
std::atomic<::Display*> watchConnections[64];

::Display* openConnection()
{
    juce::String name;

    if (ToolkitDisplay c; c.display != nullptr)
        name = DisplayString (c.display);
    else
        return nullptr;

    auto* x = juce::X11Symbols::getInstance();
    auto* display = x->xOpenDisplay (name.toRawUTF8());

    if (display == nullptr)
        return nullptr;

    for (auto& slot : watchConnections)
        if (::Display* free = nullptr; slot.compare_exchange_strong (free, display))
            return display;

    x->xCloseDisplay (display);
    return nullptr;
}

void closeConnection (::Display* display)
{
    if (auto* x = juce::X11Symbols::getInstanceWithoutCreating())
        x->xCloseDisplay (display);

    // Ours until it has closed: closing asks the server once more.
    for (auto& slot : watchConnections)
        if (auto* own = display; slot.compare_exchange_strong (own, nullptr))
            break;
}

/** True when the window manager manages the window as a client (it carries WM_STATE). */
bool isClient (ToolkitDisplay& c, Window window, Atom wmState)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;

    if (wmState == None || c.x->xGetWindowProperty (c.display, window, wmState, 0, 2, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return false;

    if (data != nullptr)
        c.x->xFree (data);

    return type != None;
}

/** The host's own top-level window around an embedded one: the outermost window the window
    manager manages as a client (its frame around it is the window manager's), else the outermost
    below the root. None without one. */
Window hostWindowOf (ToolkitDisplay& c, void* embeddedWindow)
{
    const auto wmState = c.x->xInternAtom (c.display, "WM_STATE", True);
    Window client = None, outermost = None;

    auto w = (Window) (juce::pointer_sized_uint) embeddedWindow;

    for (int depth = 0; w != None && depth < maxDepth; ++depth)
    {
        outermost = w;

        if (isClient (c, w, wmState))
            client = w;

        w = parentOf (c, w);
    }

    return client != None ? client : outermost;
}

/** Hands a property to use (its format, its data and the number of its items), when present;
    at most maxLongs 32-bit units of it are read. */
template <typename Use>
void readProperty (ToolkitDisplay& c, Window window, const char* name, long maxLongs, Use&& use)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;

    const auto atom = c.x->xInternAtom (c.display, name, False);
    const auto read = c.x->xGetWindowProperty (c.display, window, atom, 0, maxLongs, False, AnyPropertyType, &type, &format, &count, &after, &data);

    if (read != Success || data == nullptr)
        return;

    use (format, data, count);
    c.x->xFree (data);
}

/** A property of 32-bit items (Xlib hands them over as longs): a window list or a number. */
std::vector<unsigned long> readLongs (ToolkitDisplay& c, Window window, const char* name)
{
    std::vector<unsigned long> items;
    readProperty (c, window, name, 1024, [&items] (int format, unsigned char* data, unsigned long count)
                  {
        if (format == 32)
            items.assign ((unsigned long*) data, (unsigned long*) data + count); });
    return items;
}

/** A property of UTF-8 text: a window's name. */
juce::String readText (ToolkitDisplay& c, Window window, const char* name)
{
    juce::String text;
    readProperty (c, window, name, 256, [&text] (int format, unsigned char* data, unsigned long count)
                  {
        if (format == 8)
            text = juce::String::fromUTF8 ((const char*) data, (int) count); });
    return text;
}

bool isChildProcess (unsigned long pid)
{
    const auto status = juce::File ("/proc/" + juce::String ((juce::int64) pid) + "/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("\nPPid:", false, false).trim().getLargeIntValue() == (juce::int64) getpid();
}
} // namespace

NativeWindows::SavedFocus NativeWindows::saveFocus()
{
    ToolkitDisplay c;

    if (c.display == nullptr)
        return {};

    Window focus = 0;
    int revertTo = 0;
    c.x->xGetInputFocus (c.display, &focus, &revertTo);

    SavedFocus saved;
    saved.valid = true;
    saved.windows[saved.numWindows++] = (juce::uint64) focus;

    for (auto window = focus; window != None && window != PointerRoot && saved.numWindows < SavedFocus::maxWindows;)
    {
        window = parentOf (c, window);

        if (window == None)
            break;

        saved.windows[saved.numWindows++] = (juce::uint64) window;
    }

    return saved;
}

bool NativeWindows::isFocusWithin (void* nativeWindow)
{
    ToolkitDisplay c;
    return c.display != nullptr && nativeWindow != nullptr && focusIsWithin (c, (Window) (juce::pointer_sized_uint) nativeWindow);
}

bool NativeWindows::isViewable (void* nativeWindow)
{
    ToolkitDisplay c;
    return c.display != nullptr && nativeWindow != nullptr && isMappedWithAncestors (c, (Window) (juce::pointer_sized_uint) nativeWindow);
}

bool NativeWindows::restoreFocus (const SavedFocus& saved)
{
    ToolkitDisplay c;

    if (!saved.valid || saved.numWindows <= 0 || c.display == nullptr)
        return false;

    for (int i = 0; i < saved.numWindows; ++i)
    {
        const auto window = (Window) saved.windows[i];

        if (window == None || window == PointerRoot || isMappedWithAncestors (c, window))
        {
            c.x->xSetInputFocus (c.display, window, RevertToParent, CurrentTime);
            c.x->xFlush (c.display);
            return true;
        }
    }

    return false;
}

juce::uint64 NativeWindows::setDialogOf (void* topLevelWindow, void* embeddedWindow)
{
    const auto dialog = (Window) (juce::pointer_sized_uint) topLevelWindow;
    ToolkitDisplay c;

    if (c.display == nullptr || dialog == 0 || embeddedWindow == nullptr)
        return 0;

    const auto host = hostWindowOf (c, embeddedWindow);

    if (host == None)
        return 0;

    c.x->xChangeProperty (c.display, dialog, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&host), 1);
    c.x->xFlush (c.display);
    return (juce::uint64) host;
}

bool NativeWindows::adoptDialog (const juce::String& title, void* embeddedWindow)
{
    ToolkitDisplay c;

    if (c.display == nullptr || embeddedWindow == nullptr)
        return false;

    const auto root = DefaultRootWindow (c.display);
    const auto host = hostWindowOf (c, embeddedWindow);
    Window dialog = None;

    // The window manager's list of the windows it manages; a program of ours names its process.
    for (auto w : readLongs (c, root, "_NET_CLIENT_LIST"))
        if (readText (c, (Window) w, "_NET_WM_NAME").startsWith (title)) // some add the program's name
            if (const auto pid = readLongs (c, (Window) w, "_NET_WM_PID"); !pid.empty() && isChildProcess (pid[0]))
                dialog = (Window) w;

    if (host == None || dialog == None)
        return false;

    c.x->xChangeProperty (c.display, dialog, XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&host), 1);

    XEvent activate{};
    activate.xclient.type = ClientMessage;
    activate.xclient.window = dialog;
    activate.xclient.message_type = c.x->xInternAtom (c.display, "_NET_ACTIVE_WINDOW", False);
    activate.xclient.format = 32;
    activate.xclient.data.l[0] = 2; // on the musician's behalf: a click asked for the chooser
    c.x->xSendEvent (c.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &activate);
    c.x->xFlush (c.display);
    return true;
}

std::optional<juce::Point<int>> NativeWindows::getScreenPosition (void* nativeWindow)
{
    const auto window = (Window) (juce::pointer_sized_uint) nativeWindow;
    ToolkitDisplay c;

    if (c.display == nullptr || window == 0)
        return {};

    XWindowAttributes attributes{};

    // A window not yet mapped has no place on the screen the window manager agreed to.
    if (c.x->xGetWindowAttributes (c.display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    int x = 0, y = 0;
    Window child = 0;

    if (c.x->xTranslateCoordinates (c.display, window, attributes.root, 0, 0, &x, &y, &child) == 0)
        return {};

    return juce::Point<int> (x, y);
}

bool NativeWindows::isOwnConnection (void* display)
{
    if (display == nullptr)
        return false;

    if (auto* windows = juce::XWindowSystem::getInstanceWithoutCreating(); windows != nullptr && windows->getDisplay() == display)
        return true;

    for (auto& slot : watchConnections)
        if (slot.load() == display)
            return true;

    return false;
}

//==============================================================================
struct NativeWindows::Watch::Hearing
{
    explicit Hearing (::Display* displayToUse)
        : display (displayToUse)
    {
    }

    ~Hearing() { closeConnection (display); }

    XConnection connection() const { return {display, juce::X11Symbols::getInstanceWithoutCreating()}; }

    /** Everything Xlib has read or can read now, in order. The watch may go in any call told. */
    void hear()
    {
        for (auto c = connection(); !stopped && c.x != nullptr && c.x->xPending (display) > 0;)
        {
            XEvent e{};
            c.x->xNextEvent (display, &e);
            handle (c, e);
        }
    }

    void handle (const XConnection& c, const XEvent& e)
    {
        const auto w = e.xany.window;
        const bool inChain = !e.xany.send_event && std::find (chain.begin(), chain.end(), w) != chain.end();

        if ((e.type == UnmapNotify || e.type == DestroyNotify) && inChain && seenViewable && e.xany.serial >= viewableSince)
            onHidden();
        else if (e.type == MapNotify && inChain && !seenViewable)
            look (c);
        else if (e.type == ReparentNotify && inChain)
            selectChain (c); // the window or one it lies in moved to another parent: a new line of them
        else if ((e.type == FocusIn || e.type == FocusOut) && w == focusWindow && e.xany.serial >= focusSince)
            focusChanged (e.xfocus);
    }

    long maskOf (Window w) const
    {
        return (std::find (chain.begin(), chain.end(), w) != chain.end() ? StructureNotifyMask : NoEventMask) | (w == focusWindow ? FocusChangeMask : NoEventMask);
    }

    /** Hears the window and each window it lies in below the root: any of them unmapped hides it. */
    void selectChain (const XConnection& c)
    {
        chain.clear();

        for (auto w = window; w != None && (int) chain.size() < maxDepth; w = parentOf (c, w))
        {
            chain.push_back (w);
            c.x->xSelectInput (display, w, maskOf (w));
        }
    }

    /** Whether the window is viewable now; events that came before the answer, it has seen. */
    void look (const XConnection& c)
    {
        const auto serial = NextRequest (display);

        if (isMappedWithAncestors (c, window))
        {
            seenViewable = true;
            viewableSince = serial;
        }
    }

    void focusChanged (const XFocusChangeEvent& f)
    {
        // A keyboard grab (a key that the host grabbed, held down; a window manager's switcher) moves
        // no focus. The focus nowhere, or following the pointer, is not in the window; from the
        // window to one inside it, it stays there.
        if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyPointer || f.detail == NotifyPointerRoot || f.detail == NotifyDetailNone)
            return;

        if (const bool within = f.type == FocusIn || f.detail == NotifyInferior; within != focusWithin)
        {
            focusWithin = within;

            if (onFocus)
                onFocus (within);
        }
    }

    ::Display* const display;
    Window window = None, focusWindow = None;
    std::vector<Window> chain; // the window and the windows it lies in, nearest first
    std::function<void()> onHidden;
    std::function<void (bool)> onFocus;
    bool seenViewable = false;
    unsigned long viewableSince = 0; // the request that saw it viewable: later events are news
    unsigned long focusSince = 0;    // the request that saw where the focus was
    bool focusWithin = false;
    bool stopped = false; // the watch went: nothing more is told
};

NativeWindows::Watch::Watch (void* nativeWindow, std::function<void()> onHidden)
{
    // Looked at before anything else: a hide between now and the first event heard is one.
    const bool viewableBefore = isViewable (nativeWindow);
    auto* display = nativeWindow != nullptr ? openConnection() : nullptr;

    if (display == nullptr)
        return;

    auto h = std::make_shared<Hearing> (display);
    hearing = h;
    const auto c = h->connection();
    h->window = (Window) (juce::pointer_sized_uint) nativeWindow;
    h->onHidden = std::move (onHidden);
    h->selectChain (c);
    h->look (c);

    if (viewableBefore)
    {
        if (!h->seenViewable)
            h->onHidden();

        h->seenViewable = true;
        h->viewableSince = 0;
    }

    // The loop reads the connection once its socket has data; what Xlib has read already, it
    // would not see: heard at once.
    juce::LinuxEventLoop::registerFdCallback (ConnectionNumber (display), [weak = std::weak_ptr<Hearing> (h)] (int)
                                              {
        if (auto held = weak.lock())
            held->hear(); });
    h->hear();
}

NativeWindows::Watch::~Watch()
{
    if (hearing == nullptr)
        return;

    // A call already taken from the loop finds the connection still open, and tells nothing; the
    // connection closes with the last hold on it.
    hearing->stopped = true;

    juce::LinuxEventLoop::unregisterFdCallback (ConnectionNumber (hearing->display));
}

void NativeWindows::Watch::hearFocus (void* focusWindow, std::function<void (bool)> onFocus)
{
    if (auto h = hearing; h != nullptr && focusWindow != nullptr)
    {
        const auto c = h->connection();
        h->focusWindow = (Window) (juce::pointer_sized_uint) focusWindow;
        h->onFocus = std::move (onFocus);
        c.x->xSelectInput (h->display, h->focusWindow, h->maskOf (h->focusWindow));
        h->focusSince = NextRequest (h->display);
        h->focusWithin = focusIsWithin (c, h->focusWindow);

        if (h->focusWithin)
            h->onFocus (true);

        h->hear();
    }
}

void NativeWindows::Watch::catchUp()
{
    if (auto h = hearing; h != nullptr && !h->stopped)
    {
        if (auto* x = juce::X11Symbols::getInstanceWithoutCreating())
            x->xSync (h->display, False);

        h->hear();
    }
}

#else

NativeWindows::SavedFocus NativeWindows::saveFocus()
{
    return {};
}

bool NativeWindows::isFocusWithin (void*)
{
    return false;
}

bool NativeWindows::isViewable (void*)
{
    return false;
}

bool NativeWindows::restoreFocus (const SavedFocus&)
{
    return false;
}

juce::uint64 NativeWindows::setDialogOf (void*, void*)
{
    return 0;
}

bool NativeWindows::adoptDialog (const juce::String&, void*)
{
    return false;
}

std::optional<juce::Point<int>> NativeWindows::getScreenPosition (void*)
{
    return {};
}

bool NativeWindows::isOwnConnection (void*)
{
    return false;
}

struct NativeWindows::Watch::Hearing
{
};

NativeWindows::Watch::Watch (void*, std::function<void()>) {}
NativeWindows::Watch::~Watch() = default;
void NativeWindows::Watch::hearFocus (void*, std::function<void (bool)>) {}
void NativeWindows::Watch::catchUp() {}

#endif
