#pragma once

namespace plumora {

// The application's own connection to the X server (Qt's) hands each frame drawn on the processor
// to the server as image data through its socket. A writer that finds the socket more than a
// quarter full waits until the server has read it, so with the system's default buffer every
// frame of a figure (about 100 kB) made the main thread sleep and wake once more. Asks for the
// largest send buffer the system allows. Returns the buffer's size in bytes; 0 without an X
// connection. Call once the application object exists.
int widenDisplaySendBuffer();

} // namespace plumora
