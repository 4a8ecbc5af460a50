/*
 * Reads and writes a fixed-layout work file, a header at offset zero followed by numbered records,
 * through a context that holds the descriptor, open flags, mode and an error callback. init_VINFT
 * opens the file at a path resolved under the work directory and must succeed before the header
 * and record calls, each of which seeks to an absolute offset and moves exactly one header or one
 * record. A failed open, seek or short transfer is logged under this module, closes the descriptor
 * through term_VINFT, and returns the context's error callback result, or -1 when there is no
 * callback. The remaining functions check for, delete or report the file's path.
 */
#include "pxall/vclinf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "pxall/errlog.h"
#include "pxall/fdtable.h"
#include "pxall/paths.h"
#include "pxall/vehicle_work_layout.h"

namespace pxall {

namespace {
namespace vt = vehwork::vinft;

constexpr const char* kModule = "PXSUBV31";

// Place numbers of the logged steps.
enum : int32_t { kAtOpen = 1, kAtSeek = 2, kAtRead = 3, kAtWrite = 4 };

// The path is built once, at the first use that finds a work directory; a
// bare name (no work directory yet) is not kept.
const char* vclinf_path() {
    static char path[kPathSize];
    static bool built = false;
    if (built) return path;
    char buf[kPathSize] = {};
    std::strcpy(buf, vehwork::kVclinfName);
    // A nonzero result means no path could be formed: nothing is cached, and every caller treats
    // null as a failure.
    if (get_path_name(kPathWork, -1, buf) != 0) return nullptr;
    std::memcpy(path, buf, kPathSize);
    built = std::strchr(buf, '\\') != nullptr;
    return path;
}

// Because the file is closed here, after any failure the context's fd is -1 and init_VINFT must
// run again before another transfer.
int fail(VinftContext* ctx, const char* function, const char* step, int32_t fd, int32_t bytes, int32_t place) {
    syerr_message(kModule, function, step, fd, bytes, place);
    term_VINFT(ctx);
    return ctx->on_error != nullptr ? ctx->on_error(ctx) : -1;
}

// A negative offset, which record_at gives for an out-of-range record, fails here without calling
// lseek, so it is reported as a seek failure.
bool seek_to(const VinftContext* ctx, off_t at) { return at >= 0 && lseek(ctx->fd, at, SEEK_SET) == at; }

// The result of a transfer of `size` bytes that moved `n` of them.
int transferred(VinftContext* ctx, const char* function, ssize_t n, int32_t size, bool reading) {
    // A short count, or -1 from the system call, is logged with that count as the byte figure.
    if (n != size)
        return fail(ctx, function, reading ? "read" : "write", ctx->fd, static_cast<int32_t>(n),
                    reading ? kAtRead : kAtWrite);
    return size;
}

int read_at(VinftContext* ctx, const char* function, off_t at, void* buf, int32_t size) {
    // Null arguments return -1 without logging and without closing the file.
    if (ctx == nullptr || buf == nullptr) return -1;
    if (!seek_to(ctx, at)) return fail(ctx, function, "lseek", ctx->fd, size, kAtSeek);
    return transferred(ctx, function, ::read(ctx->fd, buf, static_cast<size_t>(size)), size, true);
}

int write_at(VinftContext* ctx, const char* function, off_t at, const void* buf, int32_t size) {
    if (ctx == nullptr || buf == nullptr) return -1;
    if (!seek_to(ctx, at)) return fail(ctx, function, "lseek", ctx->fd, size, kAtSeek);
    return transferred(ctx, function, ::write(ctx->fd, buf, static_cast<size_t>(size)), size, false);
}

// A record of the file, else an offset no seek reaches.
off_t record_at(int n) { return n >= 0 && n < vt::kMaxRecords ? static_cast<off_t>(vt::record_offset(n)) : -1; }

}  // namespace

int init_VINFT(VinftContext* ctx) {
    if (ctx == nullptr) return -1;
    const char* path = vclinf_path();
    // The permission mode is passed only when the flags ask for creation.
    ctx->fd = path != nullptr ? open2(path, ctx->oflags, (ctx->oflags & O_CREAT) ? ctx->pmode : 0) : -1;
    if (ctx->fd < 0) return fail(ctx, "init_VINFT", "open2", ctx->fd, 0, kAtOpen);
    return ctx->fd;
}

int get_hdr_VINFT(VinftContext* ctx, void* buf) {
    return read_at(ctx, "get_hdr_VINFT", 0, buf, static_cast<int32_t>(vt::kHeaderSize));
}

int put_hdr_VINFT(VinftContext* ctx, const void* buf) {
    return write_at(ctx, "put_hdr_VINFT", 0, buf, static_cast<int32_t>(vt::kHeaderSize));
}

int get_rec_VINFT(VinftContext* ctx, int n, void* buf) {
    return read_at(ctx, "get_rec_VINFT", record_at(n), buf, static_cast<int32_t>(vt::kRecordSize));
}

int put_rec_VINFT(VinftContext* ctx, int n, const void* buf) {
    return write_at(ctx, "put_rec_VINFT", record_at(n), buf, static_cast<int32_t>(vt::kRecordSize));
}

void term_VINFT(VinftContext* ctx) {
    if (ctx == nullptr) return;
    if (ctx->fd >= 0) close2(ctx->fd);
    // With fd reset to -1, a later call, such as the caller's own term after fail has already
    // closed the file, closes nothing.
    ctx->fd = -1;
}

int chk_ext_VINFT() {
    const char* path = vclinf_path();
    return path != nullptr && plat::file_exists(path) ? 0 : -1;
}

int v_pop_del_vclinftmp() {
    const char* path = vclinf_path();
    return path != nullptr && plat::delete_file(path) ? 0 : -1;
}

}  // namespace pxall

// Builds the path afresh on each call, bypassing the cache, and returns get_path_name's result. It
// copies at most the caller's length in bytes, and copies nothing when the build fails or the
// string has no buffer or no room.
extern "C" int32_t vinf_get_path(VbString* str) {
    char buf[pxall::kPathSize] = {};
    std::strcpy(buf, pxall::vehwork::kVclinfName);
    int r = pxall::get_path_name(pxall::kPathWork, -1, buf);
    if (r != 0 || str == nullptr || str->data == nullptr || str->len <= 0) return r;
    std::memcpy(str->data, buf, static_cast<size_t>(std::min<int32_t>(str->len, pxall::kPathSize)));
    return r;
}
