/*
 * Encodes a tenth of a second of mono silence with libvorbis and writes it as one Ogg stream.
 * Packets go from the encoder into the stream, which groups them into pages for the file. A path
 * that can't be opened leaves no file and reports nothing.
 */
#include "ogg_track.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>

namespace vek::test {

namespace {

// Pageout yields a page once enough data has gathered, while flush also forces out a part-filled
// one.
void WritePages(ogg_stream_state& stream, FILE* out, bool flush) {
  ogg_page page;
  while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
  }
}

}  // namespace

void WriteOgg(const std::string& path) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    return;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  vorbis_encode_init_vbr(&info, 1, 22050, 0.0f);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // The headers are flushed so that audio starts on a fresh page, as Ogg Vorbis requires.
  WritePages(stream, out, true);

  // A tenth of a second of silence, then the end of the stream.
  const int samples = 2205;
  float** buffer = vorbis_analysis_buffer(&dsp, samples);
  for (int i = 0; i < samples; ++i) {
    buffer[0][i] = 0.0f;
  }
  vorbis_analysis_wrote(&dsp, samples);
  // Writing zero samples marks the end of input, which lets the encoder release its last block.
  vorbis_analysis_wrote(&dsp, 0);
  ogg_packet packet;
  while (vorbis_analysis_blockout(&dsp, &block) == 1) {
    vorbis_analysis(&block, nullptr);
    vorbis_bitrate_addblock(&block);
    while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
      ogg_stream_packetin(&stream, &packet);
      WritePages(stream, out, false);
    }
  }
  WritePages(stream, out, true);

  // The encoder state refers to info, so info is cleared after it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  std::fclose(out);
}

}  // namespace vek::test
