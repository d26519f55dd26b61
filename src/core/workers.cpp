/*
 * Runs each body on its own thread and keeps the thread handles; WaitAll polls them in slices of
 * at most 100 ms, carrying out messages sent to this thread between slices.
 */
#include "core/workers.h"

#include <algorithm>
#include <memory>
#include <process.h>

namespace {

unsigned __stdcall RunBody(void* body)
{
    // The thread owns the body's heap copy and frees it after running it.
    std::unique_ptr<std::function<void()>> owned(static_cast<std::function<void()>*>(body));
    (*owned)();
    return 0;
}

}  // namespace

void CWorkers::ForgetEnded()
{
    auto ended = [](const CKernelHandle& thread) {
        return WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0;
    };
    threads.erase(std::remove_if(threads.begin(), threads.end(), ended), threads.end());
}

bool CWorkers::Start(std::function<void()> body)
{
    ForgetEnded();
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    uintptr_t thread = _beginthreadex(nullptr, 0, RunBody, owned.get(), 0, nullptr);
    if (thread == 0)
        return false;
    // The new thread now owns the copy; had creation failed, owned would free it.
    owned.release();
    threads.emplace_back(reinterpret_cast<HANDLE>(thread));
    return true;
}

bool CWorkers::WaitAll(DWORD limitMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        ForgetEnded();
        if (threads.empty())
            return true;
        std::vector<HANDLE> running;
        for (const CKernelHandle& thread : threads)
            running.push_back(thread.get());
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        DWORD spent = GetTickCount() - start;
        if (spent >= limitMs)
            return false;
        DWORD slice = limitMs - spent < 100 ? limitMs - spent : 100;
        DWORD woken = MsgWaitForMultipleObjects(static_cast<DWORD>(running.size()), running.data(), FALSE,
                                                slice, QS_SENDMESSAGE);
        // One past the handles means a sent message arrived, not a thread ending.
        if (woken == WAIT_OBJECT_0 + running.size()) {
            // Peeking carries out the messages that workers sent to us.
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
}
