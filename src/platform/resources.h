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
