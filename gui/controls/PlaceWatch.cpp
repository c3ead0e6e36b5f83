#include "gui/controls/PlaceWatch.h"

#include "gui/controls/NativeWindows.h"

namespace
{
constexpr int lookMs = 100; // a hidden editor's windows go within a tenth of a second
} // namespace

PlaceWatch::PlaceWatch (juce::Component& place, Callback onGoneToUse, Callback onMovedToUse, std::function<bool()> lookWhileToUse)
    : juce::ComponentMovementWatcher (&place)
    , onGone (std::move (onGoneToUse))
    , onMoved (std::move (onMovedToUse))
    , lookWhile (std::move (lookWhileToUse))
{
    if (auto* peer = place.getPeer())
    {
        peerId = peer->getUniqueID();
        nativeWindow = peer->getNativeHandle();
        seenViewable = NativeWindows::isViewable (nativeWindow);
        startTimer (lookMs);
    }
}

PlaceWatch::~PlaceWatch() = default;

void PlaceWatch::componentMovedOrResized (bool, bool)
{
    if (onMoved)
        onMoved();
}

void PlaceWatch::componentPeerChanged()
{
    auto* place = getComponent();
    auto* peer = place != nullptr ? place->getPeer() : nullptr;

    if (peer == nullptr || (peerId != 0 && peer->getUniqueID() != peerId))
        tellGone();
}

void PlaceWatch::componentVisibilityChanged()
{
    if (auto* place = getComponent(); place == nullptr || !place->isShowing())
        tellGone();
}

void PlaceWatch::timerCallback()
{
    if (lookWhile && !lookWhile())
    {
        stopTimer();
        return;
    }

    if (NativeWindows::isViewable (nativeWindow))
        seenViewable = true;
    else if (seenViewable)
        tellGone();
}

void PlaceWatch::tellGone()
{
    if (told)
        return;

    told = true;
    stopTimer();

    // From the message loop: the toolkit is still inside its own calls here.
    juce::MessageManager::callAsync ([token = std::weak_ptr<int> (alive), call = onGone]
                                     {
        if (!token.expired() && call)
            call(); });
}
