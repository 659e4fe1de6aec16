/*
 * Decodes a movie with the FFmpeg libraries into RGBA pictures and interleaved 16-bit sound. Open
 * must succeed first: it finds the streams, opens their decoders and sets up the converters.
 * NextFrame then reads packets until a picture is ready, while sound met on the way gathers in
 * mSamples until TakeSamples empties it. A movie whose sound cannot be decoded still opens,
 * silent; one without a usable picture stream does not.
 */
#include "platform/shell/moviedecoder.h"

#include <algorithm>
#include <cstdio>

#include "platform/shell/movielibraries.h"

namespace Halvik {

namespace {

// Only reached once Open has loaded the libraries: every handle the decoder holds came from them.
const SMovieLibraries& Av() { return *MovieLibraries(); }

// The caller owns the returned context. Null stands for an unknown codec and for a failed setup
// alike.
AVCodecContext* OpenDecoder(AVStream* stream) {
  const AVCodec* codec = Av().avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = Av().avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  if (Av().avcodec_parameters_to_context(context, stream->codecpar) < 0 ||
      Av().avcodec_open2(context, codec, nullptr) < 0) {
    Av().avcodec_free_context(&context);
    return nullptr;
  }
  return context;
}

}  // namespace

CMovieDecoder::~CMovieDecoder() { Close(); }

void CMovieDecoder::Close() {
  mVideoStream = mAudioStream = -1;
  // Nothing held: the libraries may never have been loaded.
  if (!mFormat && !mVideo && !mAudio && !mFrame && !mPacket && !mScale && !mResample) return;
  // This call takes the pointer by value, so mScale is cleared by hand; the frees below take an
  // address and null it themselves.
  Av().sws_freeContext(mScale);
  mScale = nullptr;
  Av().swr_free(&mResample);
  Av().avcodec_free_context(&mVideo);
  Av().avcodec_free_context(&mAudio);
  Av().av_frame_free(&mFrame);
  Av().av_packet_free(&mPacket);
  Av().avformat_close_input(&mFormat);
}

bool CMovieDecoder::Open(const std::string& path) {
  Close();
  mError.clear();
  // A missing movie is the common case (none ship with the sample data): it is told without
  // loading the decoders.
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
  } else {
    mError = "cannot open the file";
    return false;
  }
  std::string why;
  if (!MovieLibraries(&why)) {
    mError = "the movie decoders cannot be loaded (" + why + ")";
    return false;
  }
  // The library's own notes (a missing end marker it makes up for, say) are not the game's.
  Av().av_log_set_level(AV_LOG_ERROR);
  // Close has left mFormat null, so the library allocates the context; on failure it frees it
  // again, and no Close is needed.
  if (Av().avformat_open_input(&mFormat, path.c_str(), nullptr, nullptr) < 0) {
    mError = "cannot open the file";
    return false;
  }
  if (Av().avformat_find_stream_info(mFormat, nullptr) < 0) {
    mError = "cannot read the streams";
    Close();
    return false;
  }
  mVideoStream = Av().av_find_best_stream(mFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  // The index is tested before it is used, and the size because the picture buffer and converter
  // are built from it.
  if (mVideoStream < 0 || !(mVideo = OpenDecoder(mFormat->streams[mVideoStream])) || mVideo->width <= 0 ||
      mVideo->height <= 0) {
    mError = "no decodable video stream";
    Close();
    return false;
  }
  mWidth = mVideo->width;
  mHeight = mVideo->height;
  mVideoTimeBase = av_q2d(mFormat->streams[mVideoStream]->time_base);
  // The duration counts microseconds: 90500000 gives 90.5 seconds. An unknown one becomes 0.
  mDuration = mFormat->duration > 0 ? double(mFormat->duration) / AV_TIME_BASE : 0;

  mAudioStream = Av().av_find_best_stream(mFormat, AVMEDIA_TYPE_AUDIO, -1, mVideoStream, nullptr, 0);
  if (mAudioStream >= 0 && (mAudio = OpenDecoder(mFormat->streams[mAudioStream]))) {
    mSampleRate = mAudio->sample_rate;
    // Six-channel sound is mixed down to 2 channels; mono stays 1.
    mChannels = std::clamp(mAudio->ch_layout.nb_channels, 1, 2);
    AVChannelLayout out;
    Av().av_channel_layout_default(&out, mChannels);
    if (mSampleRate <= 0 ||
        Av().swr_alloc_set_opts2(&mResample, &out, AV_SAMPLE_FMT_S16, mSampleRate, &mAudio->ch_layout,
                            mAudio->sample_fmt, mAudio->sample_rate, 0, nullptr) < 0 ||
        Av().swr_init(mResample) < 0) {
      // Dropping the decoder marks the movie as silent; Open goes on.
      Av().swr_free(&mResample);
      Av().avcodec_free_context(&mAudio);
    }
  }
  // No packet has stream index -1, so NextFrame never hands sound to a missing decoder.
  if (!mAudio) mAudioStream = -1;

  mFrame = Av().av_frame_alloc();
  mPacket = Av().av_packet_alloc();
  // Source and target sizes are equal; only the pixel format changes.
  mScale = Av().sws_getContext(mWidth, mHeight, mVideo->pix_fmt, mWidth, mHeight, AV_PIX_FMT_RGBA, SWS_POINT,
                          nullptr, nullptr, nullptr);
  if (!mFrame || !mPacket || !mScale) {
    mError = "cannot convert the pictures";
    Close();
    return false;
  }
  // Four bytes a pixel: 640 by 480 takes 1228800.
  mPicture.assign(size_t(mWidth) * size_t(mHeight) * 4, 0);
  mDraining = false;
  return true;
}

bool CMovieDecoder::Rewind() {
  if (!mFormat) return false;
  // If the video stream cannot be sought, any position at or before 0 in the whole file is tried.
  if (Av().av_seek_frame(mFormat, mVideoStream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
      Av().avformat_seek_file(mFormat, -1, INT64_MIN, 0, 0, 0) < 0)
    return false;
  // Flushing drops frames from before the seek and lets a drained decoder take packets again.
  Av().avcodec_flush_buffers(mVideo);
  if (mAudio) Av().avcodec_flush_buffers(mAudio);
  mSamples.clear();
  mDraining = false;
  mFrameTime = 0;
  return true;
}

bool CMovieDecoder::ReceiveVideo() {
  // A negative result may mean that more packets are needed, the end or an error; NextFrame treats
  // them alike.
  if (Av().avcodec_receive_frame(mVideo, mFrame) < 0) return false;
  const int64_t pts = mFrame->best_effort_timestamp != AV_NOPTS_VALUE ? mFrame->best_effort_timestamp : mFrame->pts;
  const int64_t start = mFormat->streams[mVideoStream]->start_time;
  // Time counts from the stream's start: at 1/90000 a tick, pts 183000 with start 3000 gives 2
  // seconds. A frame without a timestamp keeps the previous time.
  mFrameTime = pts == AV_NOPTS_VALUE ? mFrameTime : double(pts - (start == AV_NOPTS_VALUE ? 0 : start)) * mVideoTimeBase;
  uint8_t* planes[4] = {mPicture.data(), nullptr, nullptr, nullptr};
  int strides[4] = {mWidth * 4, 0, 0, 0};
  Av().sws_scale(mScale, mFrame->data, mFrame->linesize, 0, mHeight, planes, strides);
  Av().av_frame_unref(mFrame);
  return true;
}

void CMovieDecoder::DecodeAudio(AVPacket* packet) {
  if (Av().avcodec_send_packet(mAudio, packet) < 0) return;
  while (Av().avcodec_receive_frame(mAudio, mFrame) >= 0) {
    // An upper bound in samples per channel. The buffer grows by it and is then cut to what
    // arrived: in stereo, room 1040 and got 1024 add 2080 values, then keep 2048. A failed
    // conversion keeps none.
    const int room = Av().swr_get_out_samples(mResample, mFrame->nb_samples);
    if (room > 0) {
      const size_t at = mSamples.size();
      mSamples.resize(at + size_t(room) * mChannels);
      uint8_t* out = reinterpret_cast<uint8_t*>(mSamples.data() + at);
      const int got = Av().swr_convert(mResample, &out, room, const_cast<const uint8_t**>(mFrame->extended_data),
                                  mFrame->nb_samples);
      mSamples.resize(at + size_t(std::max(got, 0)) * mChannels);
    }
    Av().av_frame_unref(mFrame);
  }
}

bool CMovieDecoder::NextFrame() {
  if (!mFormat) return false;
  for (;;) {
    // Asked before reading on, since one packet can yield several frames.
    if (ReceiveVideo()) return true;
    if (mDraining) return false;
    // Any read failure counts as the end of the file.
    if (Av().av_read_frame(mFormat, mPacket) < 0) {
      mDraining = true;
      Av().avcodec_send_packet(mVideo, nullptr);  // the frames the decoder still holds
      continue;
    }
    if (mPacket->stream_index == mVideoStream) Av().avcodec_send_packet(mVideo, mPacket);
    else if (mPacket->stream_index == mAudioStream) DecodeAudio(mPacket);
    Av().av_packet_unref(mPacket);
  }
}

// Swapping hands the sound over without a copy and leaves mSamples empty for the next frames.
std::vector<int16_t> CMovieDecoder::TakeSamples() {
  std::vector<int16_t> samples;
  samples.swap(mSamples);
  return samples;
}

}  // namespace Halvik
