// Polling for a state another thread sets.
#pragma once
#include <functional>

namespace TestSupport {

// Polls a condition under ClientLock (as the user interface reads a network
// client's request) until it holds or timeoutMs has passed; the last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace TestSupport
