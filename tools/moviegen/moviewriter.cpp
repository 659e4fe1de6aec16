#include "tools/moviegen/moviewriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>

namespace {

struct SWriter {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~SWriter() {
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
  bool Drain(AVCodecContext* codec, AVStream* stream) {
    while (avcodec_receive_packet(codec, packet) >= 0) {
      // A picture lasts one frame; without a length the file's last picture would be dropped.
      if (packet->duration == 0 && codec == video) packet->duration = 1;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
    return true;
  }
};

}  // namespace

bool WriteMovie(const std::string& path, const SMovieLayout& layout, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  SWriter w;
  if (avformat_alloc_output_context2(&w.format, nullptr, "mov", path.c_str()) < 0) return fail("no mov muxer");
  const AVCodec* mjpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
  if (!mjpeg) return fail("no MJPEG encoder");
  w.videoStream = avformat_new_stream(w.format, nullptr);
  w.video = avcodec_alloc_context3(mjpeg);
  w.video->width = layout.width;
  w.video->height = layout.height;
  w.video->pix_fmt = AV_PIX_FMT_YUVJ420P;
  w.video->time_base = AVRational{1, layout.framesPerSecond};
  w.video->flags |= AV_CODEC_FLAG_QSCALE;
  w.video->global_quality = FF_QP2LAMBDA * layout.quality;
  if (avcodec_open2(w.video, mjpeg, nullptr) < 0) return fail("cannot open the MJPEG encoder");
  avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
  w.videoStream->time_base = w.video->time_base;

  if (layout.sampleRate > 0) {
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!pcm) return fail("no PCM encoder");
    w.audioStream = avformat_new_stream(w.format, nullptr);
    w.audio = avcodec_alloc_context3(pcm);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = layout.sampleRate;
    av_channel_layout_default(&w.audio->ch_layout, 1);
    w.audio->time_base = AVRational{1, layout.sampleRate};
    if (avcodec_open2(w.audio, pcm, nullptr) < 0) return fail("cannot open the PCM encoder");
    avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    w.audioStream->time_base = w.audio->time_base;
  }
  if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot create the file");
  if (avformat_write_header(w.format, nullptr) < 0) return fail("cannot write the header");

  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  const int frames = int(std::lround(layout.seconds * layout.framesPerSecond));
  const int samplesPerFrame = layout.sampleRate > 0 ? layout.sampleRate / layout.framesPerSecond : 0;
  for (int i = 0; i < frames; ++i) {
    const int second = i / layout.framesPerSecond;
    const auto& rgb = layout.colours[size_t(second) % layout.colours.size()];
    // The picture in full-range YUV 4:2:0.
    av_frame_unref(w.frame);
    w.frame->format = AV_PIX_FMT_YUVJ420P;
    w.frame->width = layout.width;
    w.frame->height = layout.height;
    if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const int y0 = int(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
    const int u0 = int(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b));
    const int v0 = int(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b));
    for (int y = 0; y < layout.height; ++y)
      for (int x = 0; x < layout.width; ++x) {
        int luma = y0;
        if (layout.pattern && ((x + y + i * 8) / 16) % 2) luma = luma / 2 + 64;
        w.frame->data[0][y * w.frame->linesize[0] + x] = uint8_t(luma);
      }
    for (int y = 0; y < layout.height / 2; ++y)
      for (int x = 0; x < layout.width / 2; ++x) {
        w.frame->data[1][y * w.frame->linesize[1] + x] = uint8_t(u0);
        w.frame->data[2][y * w.frame->linesize[2] + x] = uint8_t(v0);
      }
    w.frame->pts = i;
    if (avcodec_send_frame(w.video, w.frame) < 0 || !w.Drain(w.video, w.videoStream)) return fail("cannot encode a picture");

    if (w.audio) {
      av_frame_unref(w.frame);
      w.frame->format = AV_SAMPLE_FMT_S16;
      w.frame->sample_rate = layout.sampleRate;
      av_channel_layout_default(&w.frame->ch_layout, 1);
      w.frame->nb_samples = samplesPerFrame;
      if (av_frame_get_buffer(w.frame, 0) < 0) return fail("out of memory");
      auto* samples = reinterpret_cast<int16_t*>(w.frame->data[0]);
      const double pitch = 220.0 * (1 + second % 4);
      for (int s = 0; s < samplesPerFrame; ++s) {
        const double t = double(i * samplesPerFrame + s) / layout.sampleRate;
        samples[s] = int16_t(std::lround(2000 * std::sin(2 * M_PI * pitch * t)));
      }
      w.frame->pts = int64_t(i) * samplesPerFrame;
      if (avcodec_send_frame(w.audio, w.frame) < 0 || !w.Drain(w.audio, w.audioStream)) return fail("cannot encode the sound");
    }
  }
  avcodec_send_frame(w.video, nullptr);
  w.Drain(w.video, w.videoStream);
  if (w.audio) {
    avcodec_send_frame(w.audio, nullptr);
    w.Drain(w.audio, w.audioStream);
  }
  if (av_write_trailer(w.format) < 0) return fail("cannot finish the file");
  return true;
}
