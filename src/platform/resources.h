// resources: the show's embedded data, found by integer identifier.
//
// The build's artwork generator assembles every image, mesh, material list
// and triangle order into the executable. Nothing else is read from disk at
// run time except the music.
//
//   EmbeddedBytes r = findResource(139);
//   if (r.data) { ... r.size bytes ... }
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedBytes {
    const uint8_t* data;  // nullptr when no resource has that identifier
    size_t size;
};

// The resource with this identifier, or {nullptr, 0}.
EmbeddedBytes findResource(int32_t resourceId);

// All embedded resources in increasing identifier order, for tools that
// list or dump them.
int32_t resourceCount();
int32_t resourceIdAt(int32_t index);

// Memory the show no longer needs once loading is done.
//
// Hands back to the system the whole pages inside [begin, begin + size):
// anonymous pages read as zero when next touched, pages of the program
// file are read again from it. For buffers that are written before they
// are read (loading's scratch) and for the embedded data.
void releasePages(const void* begin, size_t size);

// The embedded resources stay in the program file; after loading their
// pages leave resident memory (a tool reading them later reads them again).
void releaseResourcePages();
