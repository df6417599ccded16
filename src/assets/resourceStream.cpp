/*
 * Keeps one global cursor over one byte range at a time, plus the load's single error message.
 * openResourceStream or openByteStream sets the data, size, position and the identifier used to
 * label errors; readU8, readU16 and readU32 then advance the cursor little-endian through take,
 * which reports an overrun and parks the cursor at the end. Every fault goes through recordError,
 * which keeps only the first message until clearAssetError and prefixes it with the name
 * describeResource finds for the identifier. All readers share this state, so a resource must be
 * opened before it is read.
 */
#include "assets/resourceStream.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "assets/imageSets.h"
#include "platform/resources.h"

const uint8_t* streamData = nullptr;
int32_t streamPos = 0;
int32_t streamSize = 0;
int32_t streamResourceId = -1;

namespace {

// The first fault of the load; later ones are usually its consequences.
char errorText[512];
// Once set, recordError drops every later fault until clearAssetError resets it.
bool errorPending = false;

struct ModelRow {
    int32_t model, resourceId;
};
// Only the model number and mesh identifier of each model row are kept; describeResource uses them
// to name both a mesh and its material list.
constexpr ModelRow kModelRows[] = {
#define X(model, id, bits, t, v, n) {model, id},
#include "assets/modelTable.inc"
#undef X
};

struct ImageRow {
    const char* name;
    int32_t resourceId;
};
// Classic image identifiers; the detailed image of a row lies at its identifier plus
// kDetailedResourceOffset.
constexpr ImageRow kImageRows[] = {
#define X(name, id, w, h) {name, id},
#include "assets/catalogueTable.inc"
#undef X
};

// Triangle orders 0..3 occupy identifiers 432..435.
constexpr int32_t kOrderBase = 432;

// A negative identifier, as a byte range has, gets no prefix. If the prefix fails or fills the
// buffer, used drops to 0 and the message starts at the beginning. Example: identifier 351 gives
// "resource 351 (mesh of model 59): " followed by the formatted text.
void recordError(int32_t resourceId, const char* format, va_list args) {
    if (errorPending) return;
    errorPending = true;
    char label[64];
    describeResource(resourceId, label, sizeof label);
    int32_t used = 0;
    if (resourceId >= 0)
        used = std::snprintf(errorText, sizeof errorText, "resource %d (%s): ", resourceId, label);
    if (used < 0 || used >= int32_t(sizeof errorText)) used = 0;
    std::vsnprintf(errorText + used, sizeof errorText - size_t(used), format, args);
}

// Bounds every read: past the end the reader gets zeros and the load an error.
bool take(int32_t bytes) {
    // Example: size 10, position 8, a 4-byte read: 12 > 10, so the error reads "ends after 10
    // bytes, a read at byte 8 needs 4 more".
    if (streamPos + bytes <= streamSize) return true;
    reportResourceError("ends after %d bytes, a read at byte %d needs %d more", streamSize,
                        streamPos, bytes);
    // With the cursor at the end, every later read also fails and returns 0, and streamRemaining
    // gives 0.
    streamPos = streamSize;
    return false;
}

}  // namespace

bool openResourceStream(int32_t resourceId) {
    const EmbeddedBytes r = findResource(resourceId);
    // The identifier is set before the lookup so that the missing-resource error names this
    // resource.
    streamResourceId = resourceId;
    streamPos = 0;
    if (!r.data) {
        streamData = nullptr;
        streamSize = 0;
        reportResourceError("is missing from the executable");
        return false;
    }
    streamData = r.data;
    streamSize = int32_t(r.size);
    return true;
}

void openByteStream(const uint8_t* data, int32_t size, int32_t label) {
    streamData = data;
    // A null pointer yields an empty stream whatever size is passed, so reads fail instead of
    // touching memory.
    streamSize = data ? size : 0;
    streamPos = 0;
    streamResourceId = label;
}

int32_t streamRemaining() { return streamSize - streamPos; }

uint8_t readU8() {
    if (!take(1)) return 0;
    return streamData[streamPos++];
}

uint16_t readU16() {
    if (!take(2)) return 0;
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    const uint16_t v = uint16_t(streamData[streamPos] | (streamData[streamPos + 1] << 8));
    streamPos += 2;
    return v;
}

uint32_t readU32() {
    if (!take(4)) return 0;
    const uint8_t* p = streamData + streamPos;
    streamPos += 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void reportResourceError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    recordError(streamResourceId, format, args);
    va_end(args);
}

void reportResourceErrorFor(int32_t resourceId, const char* format, ...) {
    va_list args;
    va_start(args, format);
    recordError(resourceId, format, args);
    va_end(args);
}

bool assetErrorPending() { return errorPending; }
// Never null, so the text can be printed whether or not a fault was recorded.
const char* assetErrorText() { return errorPending ? errorText : ""; }

void clearAssetError() {
    errorPending = false;
    errorText[0] = '\0';
}

void describeResource(int32_t resourceId, char* out, int32_t size) {
    if (size <= 0) return;
    // Images are searched before models, and each row is tested for both of its identifiers
    // (classic and detailed, or mesh and mesh + 1 for materials); the first match wins.
    for (const ImageRow& row : kImageRows) {
        if (row.resourceId == resourceId) {
            std::snprintf(out, size_t(size), "%s", row.name);
            return;
        }
        if (row.resourceId + kDetailedResourceOffset == resourceId) {
            std::snprintf(out, size_t(size), "%s, hd", row.name);
            return;
        }
    }
    for (const ModelRow& row : kModelRows) {
        if (row.resourceId == resourceId) {
            std::snprintf(out, size_t(size), "mesh of model %d", row.model);
            return;
        }
        if (row.resourceId + 1 == resourceId) {
            std::snprintf(out, size_t(size), "materials of model %d", row.model);
            return;
        }
    }
    // Example: 433 gives "triangle order 1".
    if (resourceId >= kOrderBase && resourceId < kOrderBase + 4) {
        std::snprintf(out, size_t(size), "triangle order %d", resourceId - kOrderBase);
        return;
    }
    std::snprintf(out, size_t(size), "unknown");
}
