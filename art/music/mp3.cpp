// mp3: LAME encoding of the finished mix (see mp3.h).
#include "mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace music {

bool writeMp3(const std::string& path, const std::vector<int16_t>& interleaved, int rate, int kbps,
              std::string& error) {
    // lame_close runs on every return path, including the failure paths below.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) {
        error = "lame_init failed";
        return false;
    }
    // Same rate in and out, so LAME does not resample; constant bitrate of kbps, joint stereo.
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), kbps);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_quality(lame.get(), 2);
    // Asks LAME to reserve an info frame at the start, filled in after the flush.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) {
        error = "lame_init_params failed";
        return false;
    }

    // Encodes into path plus ".part" and renames it at the end, so path appears only once it is
    // complete.
    const std::string temp = path + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + temp;
        return false;
    }
    // Stereo pairs; an odd trailing sample is ignored.
    const int frames = int(interleaved.size() / 2);
    constexpr int chunk = 8192;
    // 1.25 × chunk + 7200 bytes, the worst-case output size for one chunk of 8192 frames.
    std::vector<unsigned char> out(size_t(1.25 * chunk + 7200));
    bool ok = true;
    for (int pos = 0; pos < frames && ok; pos += chunk) {
        const int n = std::min(chunk, frames - pos);
        // LAME's interleaved entry point takes a non-const pointer but only reads.
        const int bytes = lame_encode_buffer_interleaved(
            lame.get(), const_cast<short*>(interleaved.data() + size_t(pos) * 2), n, out.data(),
            int(out.size()));
        // A negative byte count from LAME is an encoding error and stops the loop.
        ok = bytes >= 0 && std::fwrite(out.data(), 1, size_t(bytes), f) == size_t(bytes);
    }
    if (ok) {
        // Writes out the frames LAME still holds in its buffers.
        const int bytes = lame_encode_flush(lame.get(), out.data(), int(out.size()));
        ok = bytes >= 0 && std::fwrite(out.data(), 1, size_t(bytes), f) == size_t(bytes);
    }
    if (ok) {
        // The info tag replaces the placeholder frame at the start.
        std::vector<unsigned char> tag(4096);
        const size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
        // A zero-size tag, or one larger than the buffer, leaves the placeholder frame as it is.
        if (tagBytes > 0 && tagBytes <= tag.size()) {
            ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(tag.data(), 1, tagBytes, f) == tagBytes;
        }
    }
    // The file is always closed, even after a failure.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "encoding or writing " + temp + " failed";
        std::filesystem::remove(temp);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    // On failure the complete .part file stays on disk.
    if (ec) {
        error = "cannot rename " + temp + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace music
