#pragma once
// The movie decoders' functions, reached through the libraries opened at the first movie. A
// start without movies (or with the movie files missing) never loads the decoders, whose
// dependencies are a good part of all the program's libraries.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace Halvik {

// Every function the decoder calls, with the library that holds it; the list makes both the
// pointers and their look-up.
#define HALVIK_MOVIE_FUNCTIONS(X)                                                                  \
  X(avutil, av_log_set_level)                                                                      \
  X(avutil, av_frame_alloc)                                                                        \
  X(avutil, av_frame_free)                                                                         \
  X(avutil, av_frame_unref)                                                                        \
  X(avutil, av_channel_layout_default)                                                             \
  X(avcodec, av_packet_alloc)                                                                      \
  X(avcodec, av_packet_free)                                                                       \
  X(avcodec, av_packet_unref)                                                                      \
  X(avcodec, avcodec_find_decoder)                                                                 \
  X(avcodec, avcodec_alloc_context3)                                                               \
  X(avcodec, avcodec_parameters_to_context)                                                        \
  X(avcodec, avcodec_open2)                                                                        \
  X(avcodec, avcodec_free_context)                                                                 \
  X(avcodec, avcodec_flush_buffers)                                                                \
  X(avcodec, avcodec_send_packet)                                                                  \
  X(avcodec, avcodec_receive_frame)                                                                \
  X(avformat, avformat_open_input)                                                                 \
  X(avformat, avformat_find_stream_info)                                                           \
  X(avformat, avformat_close_input)                                                                \
  X(avformat, avformat_seek_file)                                                                  \
  X(avformat, av_find_best_stream)                                                                 \
  X(avformat, av_read_frame)                                                                       \
  X(avformat, av_seek_frame)                                                                       \
  X(swscale, sws_getContext)                                                                       \
  X(swscale, sws_scale)                                                                            \
  X(swscale, sws_freeContext)                                                                      \
  X(swresample, swr_alloc_set_opts2)                                                               \
  X(swresample, swr_init)                                                                          \
  X(swresample, swr_free)                                                                          \
  X(swresample, swr_get_out_samples)                                                               \
  X(swresample, swr_convert)

struct SMovieLibraries {
#define HALVIK_MOVIE_POINTER(library, name) decltype(&::name) name = nullptr;
  HALVIK_MOVIE_FUNCTIONS(HALVIK_MOVIE_POINTER)
#undef HALVIK_MOVIE_POINTER
};

// The decoders' functions, the libraries opened on the first call; null when one cannot be
// opened or lacks a function, the reason in *error. Later calls answer at once.
const SMovieLibraries* MovieLibraries(std::string* error = nullptr);

}  // namespace Halvik
