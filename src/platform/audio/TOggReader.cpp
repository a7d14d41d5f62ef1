/*
 * Turns an Ogg Vorbis file into interleaved stereo floats through libvorbisfile. Open sets up the
 * decoder and caches rate, channel count and length; ReadFrames and Rewind then move the one read
 * position kept inside the decoder, and Close releases it. Both fail until Open has succeeded.
 */
#include "platform/audio/TOggReader.h"

#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/OsReadableFile.h"

struct TOggReader::VorbisFile {
    OggVorbis_File file;
};

namespace {

std::string VorbisErrorText(int code) {
    switch (code) {
    case OV_FALSE:
        return "no Ogg data";
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not Ogg Vorbis data";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "invalid Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    case OV_EBADLINK:
        return "corrupt stream link";
    case OV_EINVAL:
        return "invalid stream";
    case OV_HOLE:
        return "gap in the data";
    default:
        return "decoding error " + std::to_string(code);
    }
}

} // namespace

TOggReader::TOggReader() = default;

TOggReader::~TOggReader() {
    Close();
}

bool TOggReader::Open(const std::string& path) {
    Close();
    error_.clear();
    path_ = path;
    if (path.empty()) {
        error_ = "empty file name";
        return false;
    }
    os::ReadableFileError failure;
    FILE* f = os::OpenRegularFile(path, MAX_FILE_BYTES, &failure);
    if (!f) {
        error_ = "cannot open \"" + path + "\": " + failure.reason;
        return false;
    }
    // Held in a local until every check has passed, so a non-null vf_ means a usable decoder. Each
    // failure path below frees it itself.
    auto* vf = new VorbisFile{};
    // Cleared so that a value found after ov_open does not stem from an earlier call; it is copied
    // before fclose can overwrite it.
    errno = 0;
    int rc = ov_open(f, &vf->file, nullptr, 0);
    if (rc != 0) {
        // On failure the stream is still ours to close.
        const int readErrno = errno;
        std::fclose(f);
        delete vf;
        error_ = "cannot open \"" + path + "\": " + VorbisErrorText(rc);
        if (rc == OV_EREAD && readErrno != 0)
            error_ += " (" + std::string(std::strerror(readErrno)) + ")";
        return false;
    }
    vorbis_info* info = ov_info(&vf->file, -1);
    if (!info || info->channels < 1 || info->rate < 1000 || info->rate > 384000) {
        // After a successful ov_open the decoder owns the FILE, and ov_clear closes it; an fclose
        // here would close it twice.
        ov_clear(&vf->file);
        delete vf;
        error_ = "\"" + path + "\" has an unusable channel count or sample rate";
        return false;
    }
    vf_ = vf;
    rate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    // The total covers all links of a chained file. A negative result, as for an unseekable
    // stream, is stored as -1 and does not fail Open.
    ogg_int64_t total = ov_pcm_total(&vf->file, -1);
    totalFrames_ = total >= 0 ? static_cast<int64_t>(total) : -1;
    return true;
}

// Leaves error_ and path_ alone, so the last error text can still be read after closing.
void TOggReader::Close() {
    if (vf_) {
        ov_clear(&vf_->file);
        delete vf_;
        vf_ = nullptr;
    }
    rate_ = channels_ = 0;
    totalFrames_ = -1;
}

long TOggReader::ReadFrames(float* dst, long maxFrames) {
    if (!vf_) {
        error_ = "no file open";
        return -1;
    }
    long written = 0;
    // A damaged page shows up as a hole; a few in a row are skipped, a long run
    // means the file is garbage from here on.
    int holes = 0;
    while (written < maxFrames) {
        float** pcm = nullptr;
        int section = 0;
        long want = maxFrames - written;
        // One call may give fewer frames than asked, hence the loop. For maxFrames 10000 the first
        // request is 4096; if it is met in full, 5904 remain and the next goes to dst + 8192.
        long got = ov_read_float(&vf_->file, &pcm, static_cast<int>(want > 4096 ? 4096 : want), &section);
        if (got == OV_HOLE) {
            // Counted over the whole call, not reset by good data: 16 holes are skipped, the 17th
            // ends the call.
            if (++holes > 16) {
                error_ = "\"" + path_ + "\" is corrupt: " + VorbisErrorText(OV_HOLE);
                // Frames already decoded are handed over first, so a positive count can come with
                // error_ set.
                return written > 0 ? written : -1;
            }
            continue;
        }
        if (got < 0) {
            error_ = "\"" + path_ + "\" is corrupt: " + VorbisErrorText(static_cast<int>(got));
            return written > 0 ? written : -1;
        }
        if (got == 0)
            break;
        // Chained files may change layout between links; read the current one.
        vorbis_info* info = ov_info(&vf_->file, -1);
        int ch = info ? info->channels : channels_;
        float* out = dst + written * 2;
        if (ch == 1) {
            for (long i = 0; i < got; ++i)
                out[2 * i] = out[2 * i + 1] = pcm[0][i];
        } else {
            for (long i = 0; i < got; ++i) {
                out[2 * i] = pcm[0][i];
                out[2 * i + 1] = pcm[1][i];
            }
        }
        written += got;
    }
    return written;
}

bool TOggReader::Rewind() {
    if (!vf_)
        return false;
    int rc = ov_pcm_seek(&vf_->file, 0);
    if (rc != 0) {
        error_ = "cannot rewind \"" + path_ + "\": " + VorbisErrorText(rc);
        return false;
    }
    return true;
}

// The local reader closes the file on return; *error is written only on failure.
bool TOggReader::Test(const std::string& path, std::string* error) {
    TOggReader reader;
    if (!reader.Open(path)) {
        if (error)
            *error = reader.GetError();
        return false;
    }
    return true;
}
