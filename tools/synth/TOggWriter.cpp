/*
 * Runs a stereo buffer through libvorbis and packs the result into Ogg pages in a temporary file,
 * which replaces the target only when every step has succeeded. Samples pass from the buffer into
 * the encoder in chunks, come out as blocks, become packets and finally pages. A failed page write
 * doesn't stop the encoding; it is remembered and decides at the end whether the file is renamed
 * or removed.
 */
#include "TOggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

#include "TStereoBuffer.h"

namespace {

bool WritePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, f) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}

} // namespace

bool TOggWriter::Write(const std::string& path, const TStereoBuffer& buffer, int sampleRate, float quality,
                       const std::string& title) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "synth: cannot write %s\n", tmp.c_str());
        return false;
    }

    vorbis_info vi;
    vorbis_info_init(&vi);
    // A nonzero result means libvorbis has no mode for this rate and quality. Only the file and
    // `vi` exist yet, so only they are released.
    if (vorbis_encode_init_vbr(&vi, 2, sampleRate, quality) != 0) {
        std::fclose(f);
        std::remove(tmp.c_str());
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "ENCODER", "Brimkettle synth");

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);

    ogg_stream_state os;
    // A fixed serial keeps regenerated files byte-identical.
    ogg_stream_init(&os, 0x4b657474);

    // Once this turns false, `ok && WritePage(...)` skips further writes, while the loops still
    // drain their pages and finish.
    bool ok = true;
    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    // Flushing, unlike pageout, forces out a part-filled page, so the three headers are complete
    // before audio starts on a fresh page, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&os, &page) != 0)
        ok = ok && WritePage(f, page);

    const std::size_t frames = buffer.Frames();
    const std::size_t chunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    bool ended = false;
    while (!eos) {
        if (pos < frames) {
            // 10000 frames go in as 4096, 4096 and 1808.
            const std::size_t n = std::min(chunk, frames - pos);
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                in[0][i] = buffer.left[pos + i];
                in[1][i] = buffer.right[pos + i];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        } else if (!ended) {
            // A write of zero frames tells libvorbis the input is over, so it releases its last
            // blocks and marks the final packet as end of stream.
            vorbis_analysis_wrote(&vd, 0);
            ended = true;
        } else {
            // Everything is drained; flush whatever the stream still holds.
            while (ogg_stream_flush(&os, &page) != 0)
                ok = ok && WritePage(f, page);
            break;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    ok = ok && WritePage(f, page);
                    if (ogg_page_eos(&page))
                        eos = true;
                }
            }
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);

    // fclose comes first so that it runs even after an earlier failure; it also flushes buffered
    // data, so a full disk may only show up here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "synth: failed to write %s\n", path.c_str());
        return false;
    }
    return true;
}
