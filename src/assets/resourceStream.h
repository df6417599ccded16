// resourceStream: the one sequential reader over embedded resources, and
// the load's error report.
//
// Every texture, mesh, material list and triangle order is an embedded
// resource with an integer identifier (platform/resources.h). A selector
// opens one, then the readers take values off it little-endian:
//
//   if (!openResourceStream(139)) ...        // error already recorded
//   const uint16_t t = readU16();
//
// Tests open a byte range they built themselves instead:
//
//   const uint8_t bytes[] = {0x34, 0x12};
//   openByteStream(bytes, sizeof bytes);     // readU16() == 0x1234
//
// Reads never go past the end of the open range: a read beyond it returns
// 0 and records an error. Parsers check lengths before they read, so on
// valid data that never happens.
//
// Errors: the first fault of a load is kept (later ones are usually
// consequences) as a line that names the resource, for example
// "resource 351 (mesh of model 59): triangle 12 names vertex 9600 of 9500".
// loadAssets stops at the first recorded error.
#pragma once

#include <cstdint>

extern const uint8_t* streamData;   // first byte of the open resource
extern int32_t streamPos;           // next byte to read
extern int32_t streamSize;          // bytes in the open resource
extern int32_t streamResourceId;    // -1 for a byte range

// Opens an embedded resource; false (and an error) when it does not exist,
// leaving an empty stream.
bool openResourceStream(int32_t resourceId);
// Opens a byte range as if it were a resource (label -1 unless given).
void openByteStream(const uint8_t* data, int32_t size, int32_t label = -1);

int32_t streamRemaining();
uint8_t readU8();
uint16_t readU16();
uint32_t readU32();

// Records a fault of the open resource (printf-style); the first one wins.
void reportResourceError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Records a fault of the resource `resourceId`; the first one wins.
void reportResourceErrorFor(int32_t resourceId, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
bool assetErrorPending();
const char* assetErrorText();
void clearAssetError();

// What an identifier holds, e.g. "GRASS.BMP", "mesh of model 59",
// "materials of model 59", "triangle order 0"; "unknown" otherwise.
// Writes at most `size` bytes including the NUL.
void describeResource(int32_t resourceId, char* out, int32_t size);
