#pragma once

#include <string>

namespace qorm::test::mp4 {

/// The tracks of fullMovie(), whose IDs are ten times these.
enum FullMovieTrack {
  videoTrack = 1,
  audioTrack,
  odTrack,
  graphicsTrack,
  subtitleTrack,
  timecodeTrack,
  bookTrack,
  packedTrack,
  metadataTrack
};

/// A file with every box that the library reads. The video track has four samples of 100 in "moov", and then a
/// fragment of three.
const std::string& fullMovie();

inline const std::string keyId = "0123456789abcdef";
inline const std::string privateUserType = "not-the-maker's!";

}  // namespace qorm::test::mp4
