#pragma once
// A movie file read through ffmpeg: the first video stream decoded frame by frame and
// converted with swscale into one reused RGBA picture, and the first audio stream decoded
// and resampled with swresample to signed 16-bit interleaved samples at the stream's own
// rate and channel count (mono or stereo). Frames and sound come with their times in seconds
// from the movie's start, in the order the file stores them.
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace Halvik {

class CMovieDecoder {
 public:
  CMovieDecoder() = default;
  ~CMovieDecoder();
  CMovieDecoder(const CMovieDecoder&) = delete;
  CMovieDecoder& operator=(const CMovieDecoder&) = delete;

  // Opens the file, loading the decoders at the first file that exists; false (with the reason
  // in Error) when it cannot be read, the decoders cannot be loaded or it has no decodable
  // video stream.
  bool Open(const std::string& path);
  const std::string& Error() const { return mError; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  double Duration() const { return mDuration; }  // seconds; 0 when unknown
  bool HasAudio() const { return mAudio != nullptr; }
  int SampleRate() const { return mSampleRate; }
  int Channels() const { return mChannels; }

  // Back to the first frame.
  bool Rewind();
  // Decodes up to the next video frame, converting it into Picture(); sound met on the way
  // is appended to the pending samples. False at the end of the movie (or a read error).
  bool NextFrame();
  double FrameTime() const { return mFrameTime; }
  // The last frame: Width() x Height() pixels, 4 bytes each (R, G, B, A), rows top down.
  const uint8_t* Picture() const { return mPicture.data(); }
  // Sound decoded so far and not yet taken (interleaved 16-bit samples); TakeSamples empties it.
  std::vector<int16_t> TakeSamples();

 private:
  bool ReceiveVideo();
  void DecodeAudio(AVPacket* packet);
  void Close();

  AVFormatContext* mFormat = nullptr;
  AVCodecContext* mVideo = nullptr;
  AVCodecContext* mAudio = nullptr;
  AVFrame* mFrame = nullptr;
  AVPacket* mPacket = nullptr;
  SwsContext* mScale = nullptr;
  SwrContext* mResample = nullptr;
  int mVideoStream = -1, mAudioStream = -1;
  int mWidth = 0, mHeight = 0, mSampleRate = 0, mChannels = 0;
  double mDuration = 0, mFrameTime = 0, mVideoTimeBase = 0;
  bool mDraining = false;
  std::vector<uint8_t> mPicture;
  std::vector<int16_t> mSamples;
  std::string mError;
};

}  // namespace Halvik
