#include "PlumoraApp/Rendering/Draw/NativeSpineFigureWindowX11Shared.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace plumora {

std::unique_ptr<NativeSpineFigureWindowX11Shared>
NativeSpineFigureWindowX11Shared::attach(xcb_connection_t* connection, std::size_t bytes, int mode)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!extension || !extension->present)
        return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | mode);
    if (id < 0)
        return nullptr;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, std::uint32_t(id), 1));
    // Marked for removal once both sides are attached: the segment goes with the last to detach,
    // even when the program crashes.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(memory);
        return nullptr;
    }
    return std::unique_ptr<NativeSpineFigureWindowX11Shared>(
        new NativeSpineFigureWindowX11Shared(connection, segment, static_cast<std::uint8_t*>(memory), bytes));
}

NativeSpineFigureWindowX11Shared::NativeSpineFigureWindowX11Shared(xcb_connection_t* connection,
                                                                   std::uint32_t segment,
                                                                   std::uint8_t* memory, std::size_t size)
    : m_connection(connection), m_segment(segment), m_memory(memory), m_size(size)
{
}

NativeSpineFigureWindowX11Shared::~NativeSpineFigureWindowX11Shared()
{
    if (m_connection) {
        for (const Fence& fence : m_fences)
            xcb_discard_reply(m_connection, fence.sequence);
        // After every put in the request stream: the server reads them all before it lets go.
        xcb_shm_detach(m_connection, m_segment);
        xcb_flush(m_connection);
    }
    shmdt(m_memory);
}

std::optional<std::size_t> NativeSpineFigureWindowX11Shared::take(std::size_t bytes)
{
    if (bytes == 0 || bytes > m_size)
        return std::nullopt;
    collectFences();
    // A put's pixels lie in one piece: room that does not fit before the ring's end starts at its
    // beginning, and the rest of the end is skipped.
    const std::size_t place = std::size_t(m_head % m_size);
    const std::size_t skipped = place + bytes > m_size ? m_size - place : 0;
    if (m_head + skipped + bytes - m_done > m_size) {
        m_refused = true;
        return std::nullopt;
    }
    m_head += skipped + bytes;
    return skipped ? 0 : place;
}

void NativeSpineFigureWindowX11Shared::endFrame()
{
    if (!m_connection || m_head == m_fenced)
        return;
    if (m_head - m_fenced >= m_size / 2 || m_refused)
        sendFence();
    m_refused = false;
}

void NativeSpineFigureWindowX11Shared::collectFences()
{
    if (!m_connection)
        return;
    while (!m_fences.empty()) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        // Only looks at what the X thread has read: the answer never wakes the main thread.
        if (!xcb_poll_for_reply(m_connection, m_fences.front().sequence, &reply, &error))
            return;
        std::free(reply);
        std::free(error);
        m_done = m_fences.front().head;
        m_fences.pop_front();
    }
}

void NativeSpineFigureWindowX11Shared::sendFence()
{
    // The cheapest request with an answer; the server answers requests in order, so by then it
    // has read every put sent before.
    m_fences.push_back({xcb_get_input_focus(m_connection).sequence, m_head});
    m_fenced = m_head;
}

} // namespace plumora
