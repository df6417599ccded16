// Lookup over the table the artwork generator's assembly file exports.
#include "platform/resources.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {
// One entry of the exported table; the field order and sizes must match the assembly file's layout
// exactly, or every lookup reads garbage.
struct ResourceRecord {
    int32_t id;
    int32_t pad;
    const uint8_t* data;
    uint64_t size;
};
}  // namespace

extern "C" const ResourceRecord dravResourceTable[];
extern "C" const int32_t dravResourceCount;

EmbeddedBytes findResource(int32_t resourceId) {
    // The table is sorted by identifier.
    int32_t lo = 0, hi = dravResourceCount - 1;
    // Inclusive binary search. An empty table gives hi = -1, so the loop is skipped and {nullptr,
    // 0} comes back. With duplicate identifiers, whichever matching entry the search hits first is
    // returned.
    while (lo <= hi) {
        const int32_t mid = (lo + hi) / 2;
        const ResourceRecord& r = dravResourceTable[mid];
        if (r.id == resourceId) return {r.data, size_t(r.size)};
        if (r.id < resourceId) lo = mid + 1; else hi = mid - 1;
    }
    return {nullptr, 0};
}

int32_t resourceCount() { return dravResourceCount; }

int32_t resourceIdAt(int32_t index) {
    return (index >= 0 && index < dravResourceCount) ? dravResourceTable[index].id : -1;
}

void releasePages(const void* begin, size_t size) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // Only whole pages are released, because neighbours may share the partial ones. For example,
    // with 4096-byte pages, begin 5000 and size 10000: first = 8192, last = 12288, so exactly one
    // page goes.
    const uintptr_t first = (uintptr_t(begin) + page - 1) / page * page;
    const uintptr_t last = (uintptr_t(begin) + size) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void releaseResourcePages() {
    if (dravResourceCount <= 0) return;
    // The span runs from the lowest record start to the highest record end, so any gaps between
    // records are released too.
    const uint8_t* begin = dravResourceTable[0].data;
    const uint8_t* end = begin;
    for (int32_t i = 0; i < dravResourceCount; ++i) {
        const ResourceRecord& r = dravResourceTable[i];
        if (r.data < begin) begin = r.data;
        if (r.data + r.size > end) end = r.data + r.size;
    }
    releasePages(begin, size_t(end - begin));
}
