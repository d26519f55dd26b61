#pragma once
#include <chrono>
#include <thread>

#include "core/workers.h"

// Sets `stop` after a while on a thread of its own, as a user closing the
// window would. Join waits for it; so does the end of the object.
class CStopAfter {
public:
    CStopAfter(StopRequest& stop, std::chrono::milliseconds delay)
        : closer([&stop, delay] {
              std::this_thread::sleep_for(delay);
              stop = true;
          })
    {
    }
    ~CStopAfter() { Join(); }
    CStopAfter(const CStopAfter&) = delete;
    CStopAfter& operator=(const CStopAfter&) = delete;
    void Join()
    {
        if (closer.joinable())
            closer.join();
    }

private:
    std::thread closer;
};
