#include "vst/SharedMessageThread.h"

#include <gtest/gtest.h>

// Xlib's macros after the test framework, whose names they would hide.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/WaitFor.h"

#include <X11/extensions/XTest.h>

#include <atomic>

// Runs only under with_xvfb.sh, in a process of its own: the thread becomes this process's JUCE message thread.
namespace
{
using testsupport::waitFor;

/** Runs a function on the message thread and waits for it. */
template <typename Function>
void onMessageThread (Function&& function)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync ([&]
                                     {
        function();
        done.signal(); });
    done.wait (10000);
}

struct Target : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++downs; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }

    std::atomic<int> downs{0}, ups{0};
};

// The message loop's wakes: the only client messages that the toolkit's connection sends here.
std::atomic<int> wakesSent{0};
juce::X11Symbols::XSendEvent sendEvent = nullptr;

Status countingSendEvent (::Display* display, ::Window window, Bool propagate, long mask, XEvent* event)
{
    wakesSent += event->type == ClientMessage ? 1 : 0;
    return sendEvent (display, window, propagate, mask, event);
}

Bool queuedRelease (::Display*, XEvent* event, XPointer found)
{
    *reinterpret_cast<bool*> (found) |= event->type == ButtonRelease;
    return False; // left in the queue
}
} // namespace

TEST (SharedMessageThreadOnScreen, EventsReadOffTheConnectionByACallThatAskedTheServerWakeTheLoopAndNothingElseDoes)
{
    if (std::getenv ("PULSARET_EDITOR_DISPLAY") == nullptr)
        GTEST_SKIP() << "needs the display that with_xvfb.sh provides";

    ASSERT_TRUE (SharedMessageThread::acquire());
    std::unique_ptr<Target> target;
    Display* display = nullptr;
    ::Window window = 0;

    // A window that no window manager grabs clicks on: they go straight to the toolkit.
    onMessageThread ([&]
                     {
        target = std::make_unique<Target>();
        target->setBounds (100, 100, 200, 200);
        target->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        target->setVisible (true);
        display = juce::XWindowSystem::getInstance()->getDisplay();
        window = (::Window) (juce::pointer_sized_uint) target->getWindowHandle();
        sendEvent = std::exchange (juce::X11Symbols::getInstance()->xSendEvent, countingSendEvent); });
    ASSERT_NE (display, nullptr);

    // Drawn and its events all taken: from then on nothing of the window's own reaches the loop.
    EXPECT_TRUE (waitFor ([&]
                          {
                              int waiting = 1;
                              onMessageThread ([&]
                                               {
                                  XWindowAttributes a{};
                                  target->getPeer()->performAnyPendingRepaintsNow();
                                  waiting = (XGetWindowAttributes (display, window, &a) != 0 && a.map_state == IsViewable ? 0 : 1)
                                            + juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow (window) + XEventsQueued (display, QueuedAlready); });
                              return waiting == 0; }));

    // A second of the loop's passes, 10 ms each, with nothing waiting: no wake.
    wakesSent = 0;

    for (int pass = 0; pass < 100; ++pass)
        onMessageThread ([]
                         { juce::Thread::sleep (10); });

    EXPECT_EQ (wakesSent.load(), 0);

    // The click, then questions to the server in the same call until its release has been read into
    // the queue: nothing of it comes after, and nothing else comes at all.
    bool released = false;
    onMessageThread ([&]
                     {
        XTestFakeMotionEvent (display, -1, 200, 200, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);

        for (int i = 0; i < 1000 && !released; ++i)
        {
            XEvent event;
            XSync (display, False);
            XCheckIfEvent (display, &event, queuedRelease, reinterpret_cast<XPointer> (&released));
        } });

    EXPECT_TRUE (waitFor ([&]
                          { return target->ups.load() == 1; }));
    EXPECT_EQ (target->downs.load(), 1);
    EXPECT_GE (wakesSent.load(), 1) << "the click came without a wake: the test proves nothing";

    onMessageThread ([&]
                     {
        juce::X11Symbols::getInstance()->xSendEvent = sendEvent;
        target.reset(); });
    SharedMessageThread::release();
}
