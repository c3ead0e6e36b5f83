#include "tools/render/OfflineHost.h"

#include <gtest/gtest.h>

#include "HostSessionSupport.h"

#include <chrono>
#include <thread>

// Runs only under with_xvfb.sh, which provides a display with a window manager and names the plug-in.
namespace
{
struct MappedChild
{
    Window window = 0;
    int width = 0, height = 0;
};

MappedChild findMappedChild (Display* display, Window parent)
{
    Window root = 0, parentOfParent = 0, *children = nullptr;
    unsigned int count = 0;
    MappedChild found;

    if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count && found.window == 0; ++i)
        {
            XWindowAttributes attributes;

            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                found = {children[i], attributes.width, attributes.height};
        }

        if (children != nullptr)
            XFree (children);
    }

    return found;
}

MappedChild waitForMappedChild (Display* display, Window parent, bool wantMapped)
{
    for (int i = 0; i < 100; ++i)
    {
        XSync (display, False);
        const auto child = findMappedChild (display, parent);

        if ((child.window != 0) == wantMapped)
            return child;

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    return findMappedChild (display, parent);
}
} // namespace

TEST (VstEditorWindow, EditorOpensInsideTheHostWindow)
{
    const char* displayName = std::getenv ("PULSARET_EDITOR_DISPLAY");
    const char* plugin = std::getenv ("PULSARET_EDITOR_PLUGIN");

    if (displayName == nullptr || plugin == nullptr)
        GTEST_SKIP() << "needs the display that with_xvfb.sh provides";

    Display* display = XOpenDisplay (displayName);
    ASSERT_NE (display, nullptr);
    const int screen = DefaultScreen (display);
    const Window hostWindow = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1000, 800, 0,
                                                   BlackPixel (display, screen), WhitePixel (display, screen));
    XMapWindow (display, hostWindow);
    XSync (display, False);

    // The window manager maps it when it gets to it, which takes a while on a loaded machine;
    // the editor inside is viewable only then.
    for (int i = 0; i < 200; ++i)
    {
        XWindowAttributes attributes;

        if (XGetWindowAttributes (display, hostWindow, &attributes) != 0 && attributes.map_state == IsViewable)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }
    EXPECT_EQ (findMappedChild (display, hostWindow).window, 0u);

    OfflineHost host;
    ASSERT_TRUE (host.load (plugin)) << host.getError();
    host.start (48000.0, 512);

    vst::ERect* rect = nullptr;
    ASSERT_EQ (host.dispatch (vst::EffectOpcode::editGetRect, 0, 0, &rect), 1);
    ASSERT_NE (rect, nullptr);
    const int width = rect->right - rect->left, height = rect->bottom - rect->top;
    EXPECT_GT (width, 0);
    EXPECT_GT (height, 0);

    for (int round = 0; round < 2; ++round)
    {
        ASSERT_EQ (host.dispatch (vst::EffectOpcode::editOpen, 0, 0, reinterpret_cast<void*> ((uintptr_t) hostWindow)), 1);
        const auto child = waitForMappedChild (display, hostWindow, true);
        EXPECT_NE (child.window, 0u) << "the editor is a mapped child of the host's window";
        EXPECT_EQ (child.width, width);
        EXPECT_EQ (child.height, height);

        host.dispatch (vst::EffectOpcode::editIdle);
        host.dispatch (vst::EffectOpcode::editClose);
        EXPECT_EQ (waitForMappedChild (display, hostWindow, false).window, 0u) << "closing takes the editor out";
    }

    // The instance plays on after its editor closed: a note, and the transport (which starts
    // an instrument's own sequencer).
    OfflineHost::Transport transport;
    transport.playing = {{0, 4800}};
    const auto out = host.render (4800, 512, {{0, {0x90, 36, 127}}}, transport);
    double level = 0.0;

    for (const auto& ch : out)
        for (float s : ch)
            level = std::max (level, (double) std::abs (s));

    EXPECT_GT (level, 0.01);

    host.unload();
    XDestroyWindow (display, hostWindow);
    XCloseDisplay (display);
}

TEST (VstEditorWindow, AHostWithoutAnErrorHandlerLivesThroughItsWindowDestroyedBeforeTheEditorCloses)
{
    const char* displayName = std::getenv ("PULSARET_EDITOR_DISPLAY");
    const char* plugin = std::getenv ("PULSARET_EDITOR_PLUGIN");

    if (displayName == nullptr || plugin == nullptr)
        GTEST_SKIP() << "needs the display that with_xvfb.sh provides";

    // In a process of its own (this program run again up to here), which sets no error handler either:
    // Xlib's default one ends it on any error, and is the process's again once the plug-in has gone.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto hostDestroyingItsWindow = [&] (bool menuOpening)
    {
        const auto xlibDefault = XSetErrorHandler (nullptr);
        Display* display = XOpenDisplay (displayName);
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1000, 800, 0, 0, 0);
        XMapWindow (display, window);
        XSync (display, False);
        OfflineHost host;
        host.load (plugin);
        host.start (48000.0, 512);
        host.dispatch (vst::EffectOpcode::editOpen, 0, 0, reinterpret_cast<void*> ((uintptr_t) window));
        const auto editor = waitForMappedChild (display, window, true).window;

        if (editor == 0)
            std::_Exit (2); // no editor in the window: nothing to see

        // A Ctrl+click on a pattern arrow reaches the plug-in after its window went: the menu it
        // opens watches gone windows, on a connection of its own.
        const auto sockets = hostsession::openSockets();
        const auto control = XKeysymToKeycode (display, XK_Control_L);
        const auto arrow = hostsession::readSkin()["PattNextButton"].bounds.getCentre();
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates (display, editor, DefaultRootWindow (display), arrow.x, arrow.y, &x, &y, &child);

        if (menuOpening)
        {
            XTestFakeKeyEvent (display, control, True, CurrentTime);
            XTestFakeMotionEvent (display, DefaultScreen (display), x, y, CurrentTime);
            XTestFakeButtonEvent (display, 1, True, CurrentTime);
            XTestFakeButtonEvent (display, 1, False, CurrentTime);
            XTestFakeKeyEvent (display, control, False, CurrentTime);
        }

        XDestroyWindow (display, window);
        XSync (display, False);

        if (menuOpening && !testsupport::waitFor ([&]
                                                  { return hostsession::openSockets() > sockets; }))
            std::_Exit (4); // no menu watched the window

        host.getChunk(); // once the plug-in's message thread has come round
        host.dispatch (vst::EffectOpcode::editClose);
        host.unload();
        std::_Exit (XSetErrorHandler (nullptr) == xlibDefault ? 0 : 3);
    };

    for (const bool menuOpening : {false, true})
        EXPECT_EXIT (hostDestroyingItsWindow (menuOpening), ::testing::ExitedWithCode (0), "") << (menuOpening ? "with a menu opening" : "");
}
