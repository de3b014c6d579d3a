#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace plumora {

// Memory shared with the X server that a figure window's pixels are put from: the server reads
// them itself, where through the socket the kernel would copy every byte into it first. Used as a
// ring: each put takes the next free room, which the server is done with once a request sent
// after it has been answered. An answer (a fence) is asked for only every half of the ring, so
// that a breathing figure's small frames do not wake the program's X thread each: the half before
// is answered long before the ring comes round to it again.
class NativeSpineFigureWindowX11Shared
{
public:
    // Room for a few frames of a figure's changes, and for a whole picture at the window's first
    // frame.
    static constexpr std::size_t kDefaultBytes = std::size_t{1} << 20;

    // A segment of `bytes` attached to the server as only readable by it; null where shared memory
    // cannot be used: no MIT-SHM on the server, the segment not made, or the server refusing to
    // attach it (a remote display, another IPC namespace). `mode` is the segment's permissions.
    static std::unique_ptr<NativeSpineFigureWindowX11Shared>
    attach(xcb_connection_t* connection, std::size_t bytes = kDefaultBytes, int mode = 0600);
    ~NativeSpineFigureWindowX11Shared();

    NativeSpineFigureWindowX11Shared(const NativeSpineFigureWindowX11Shared&) = delete;
    NativeSpineFigureWindowX11Shared& operator=(const NativeSpineFigureWindowX11Shared&) = delete;

    // The segment as the server names it.
    std::uint32_t segment() const { return m_segment; }
    std::size_t size() const { return m_size; }
    // Where `bytes` of room start that the server is done reading, or nothing while every room
    // still holds pixels it may not have read (never waited for). The room goes to the server with
    // the requests sent before the next fence.
    std::optional<std::size_t> take(std::size_t bytes);
    std::uint8_t* at(std::size_t offset) const { return m_memory + offset; }
    // Called once a frame's puts are sent: asks for a fence when half the ring went out since the
    // last, or when room was refused.
    void endFrame();
    // The application's connection closed before this: nothing is sent on it any more.
    void forgetConnection() { m_connection = nullptr; }

private:
    NativeSpineFigureWindowX11Shared(xcb_connection_t* connection, std::uint32_t segment,
                                     std::uint8_t* memory, std::size_t size);
    // Frees the room of every fence the server has answered.
    void collectFences();
    void sendFence();

    struct Fence
    {
        unsigned int sequence;
        // The ring's head as the fence was sent: the server is done with all before it.
        std::uint64_t head;
    };

    xcb_connection_t* m_connection;
    std::uint32_t m_segment;
    std::uint8_t* m_memory;
    std::size_t m_size;
    // Bytes handed out since attached (room skipped at the ring's end included), bytes the server
    // is known to be done with, and the head at the last fence.
    std::uint64_t m_head = 0;
    std::uint64_t m_done = 0;
    std::uint64_t m_fenced = 0;
    bool m_refused = false;
    std::deque<Fence> m_fences;
};

} // namespace plumora
