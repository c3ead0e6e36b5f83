#include "gui/controls/NativeWindows.h"

#if JUCE_LINUX || JUCE_BSD

// The toolkit's own X connection and its run-time bindings of Xlib.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <unistd.h>
#include <vector>

namespace
{
/** The toolkit's own display connection, locked for one operation; none before the toolkit has
    made a window, and then there is nothing of ours to ask about. A connection of our own for each
    question would reach the server dozens of times a second while a window is lifted. An error on it
    (a window that vanished meanwhile) goes to the handler that the plug-in keeps for its connection. */
class OwnDisplay
{
public:
    OwnDisplay()
    {
        if (auto* windows = juce::XWindowSystem::getInstanceWithoutCreating(); windows != nullptr && windows->getDisplay() != nullptr)
        {
            display = windows->getDisplay();
            x = juce::X11Symbols::getInstance();
        }
    }

    ::Display* display = nullptr;
    juce::X11Symbols* x = nullptr;

private:
    juce::XWindowSystemUtilities::ScopedXLock lock;
};

/** The window's parent, or None for a top-level window (or one that is gone). */
Window parentOf (OwnDisplay& c, Window window)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (c.x->xQueryTree (c.display, window, &root, &parent, &children, &count) == 0)
        return None;

    if (children != nullptr)
        c.x->xFree (children);

    return parent == root ? None : parent;
}

bool isMappedWithAncestors (OwnDisplay& c, Window window)
{
    XWindowAttributes attributes{};
    return c.x->xGetWindowAttributes (c.display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

/** True when the window manager manages the window as a client (it carries WM_STATE). */
bool isClient (OwnDisplay& c, Window window, Atom wmState)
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

enum class FocusPlace
{
    unknown,
    within,
    elsewhere
};

FocusPlace focusWithin (void* nativeWindow)
{
    const auto window = (Window) (juce::pointer_sized_uint) nativeWindow;
    OwnDisplay c;

    if (c.display == nullptr || window == 0)
        return FocusPlace::unknown;

    Window focus = 0;
    int revertTo = 0;
    c.x->xGetInputFocus (c.display, &focus, &revertTo);

    // Walk up from the focused window: it may be a child that an embedding protocol focused.
    for (int depth = 0; focus != None && focus != PointerRoot && depth < 64; ++depth)
    {
        if (focus == window)
            return FocusPlace::within;

        focus = parentOf (c, focus);
    }

    return FocusPlace::elsewhere;
}
/** The host's own top-level window around an embedded one: the outermost window the window
    manager manages as a client (its frame around it is the window manager's), else the outermost
    below the root. None without one. */
Window hostWindowOf (OwnDisplay& c, void* embeddedWindow)
{
    const auto wmState = c.x->xInternAtom (c.display, "WM_STATE", True);
    Window client = None, outermost = None;

    auto w = (Window) (juce::pointer_sized_uint) embeddedWindow;

    for (int depth = 0; w != None && depth < 64; ++depth)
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
void readProperty (OwnDisplay& c, Window window, const char* name, long maxLongs, Use&& use)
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
std::vector<unsigned long> readLongs (OwnDisplay& c, Window window, const char* name)
{
    std::vector<unsigned long> items;
    readProperty (c, window, name, 1024, [&items] (int format, unsigned char* data, unsigned long count)
                  {
        if (format == 32)
            items.assign ((unsigned long*) data, (unsigned long*) data + count); });
    return items;
}

/** A property of UTF-8 text: a window's name. */
juce::String readText (OwnDisplay& c, Window window, const char* name)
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
    OwnDisplay c;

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
    return focusWithin (nativeWindow) == FocusPlace::within;
}

bool NativeWindows::isViewable (void* nativeWindow)
{
    OwnDisplay c;
    return c.display != nullptr && nativeWindow != nullptr && isMappedWithAncestors (c, (Window) (juce::pointer_sized_uint) nativeWindow);
}

bool NativeWindows::restoreFocus (const SavedFocus& saved)
{
    OwnDisplay c;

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
    OwnDisplay c;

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
    OwnDisplay c;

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
    OwnDisplay c;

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

#endif
