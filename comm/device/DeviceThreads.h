// Starting the device maintenance threads (firmware download, SD upload): a
// thread that cannot be made is reported as false, never thrown. Tests can make
// every start fail.
#pragma once

#include <functional>
#include <thread>

// Starts `body` in `thread` (which must not be joinable); false when the system
// refused the thread or starts are refused.
bool StartDeviceThread(std::thread& thread, std::function<void()> body);
// Makes every later start fail (true) or work again (false).
void SetDeviceThreadStartsRefused(bool refused);
