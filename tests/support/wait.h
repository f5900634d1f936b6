// Polling for a state another thread sets.
#pragma once
#include <functional>

namespace TestSupport {

// Polls a condition under ClientLock (as the user interface reads a network
// client's request) until it holds or timeoutMs has passed; the last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

// Polls a step of the user interface until it reports done, without holding
// ClientLock: a step that stops a network client waits for that client's
// thread, which needs the lock to end.
bool PollUntil(const std::function<bool()>& step, int timeoutMs = 10000);

}  // namespace TestSupport
