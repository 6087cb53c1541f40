#include <fcntl.h>
#include <unistd.h>

#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "support/clips.hpp"
#include "support/essence.hpp"
#include "support/expect.hpp"
#include "support/mp4_boxes.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using namespace std::string_literals;

/// What an example prints on both outputs, and then its exit code, where `command` runs it: "flock FILE", or
/// "ulimit -f 100;" before it.
std::string exampleUnder(const std::string& command, const std::string& name, const std::string& arguments) {
  return run(command + " " + quote(std::filesystem::path(QORM_EXAMPLES_DIR) / name) + " " + arguments +
             " 2>&1; echo exit $?");
}

/// What an example prints on both outputs, and then its exit code. Its standard input is what `input` writes, if given.
std::string example(const std::string& name, const std::string& arguments, const std::string& input = "") {
  return exampleUnder(input.empty() ? "" : input + " |", name, arguments);
}

/// As `example` says, of the example `name` run on `file` and then `arguments`, under strace with `options`, which
/// trace the calls on `file` alone.
std::string straced(const std::string& options, const std::string& name, const ScratchFile& file,
                    const std::string& arguments) {
  // The leak check of a build with sanitizers cannot run under strace, and a build without them ignores this.
  return exampleUnder("ASAN_OPTIONS=detect_leaks=0 strace " + options + " -P " + file.quoted(), name,
                      file.quoted() + arguments);
}

std::string probedTimecode(const ScratchFile& file) {
  return run("ffprobe -v error -of csv=p=0 -show_entries format_tags=timecode " + file.quoted());
}

TEST(Examples, WriteInspectAndRetimeAClip) {
  const ScratchFile file("bars.mxf");
  ASSERT_EQ(example("write_clip", file.quoted() + " 3"), "exit 0\n");
  EXPECT_THAT(
      example("inspect", file.quoted()),
      EndsWith("\nduration: 3 edit units\nedit units read: 3\nstart timecode: 10:00:00:00\nfindings: 0\nexit 0\n"));

  // The second bar is yellow.
  const auto pixel = run("ffmpeg -v error -i " + file.quoted() +
                         " -vf crop=2:2:130:300,format=yuv444p -frames:v 1 -f rawvideo - | od -An -tu1 -w4");
  EXPECT_THAT(pixel, testing::MatchesRegex("( +16[12]){4}\n( +44){4}\n( +14[12]){4}\n"));

  const auto digests = frameDigests(file.path());
  EXPECT_EQ(example("set_timecode", file.quoted() + " 01:02:03:04"), "exit 0\n");
  EXPECT_EQ(probedTimecode(file), "01:02:03:04\n");
  EXPECT_EQ(frameDigests(file.path()), digests);
  EXPECT_THAT(example("inspect", file.quoted()),
              AllOf(HasSubstr("warning at byte "), HasSubstr("\nstart timecode: 01:02:03:04\n"), EndsWith("exit 0\n")));
}

TEST(Examples, RetimeEveryPartitionAndKeepTheXML) {
  const auto record = wellFilledRecord(QormPictureFormat::ProRes);
  record->xmlMetadata = "<a/>";
  const ScratchFile file("clip.mxf", driven(std::make_shared<FrameSource>(record, Frames{noise(100)})));
  EXPECT_EQ(example("set_timecode", file.quoted() + " 00:00:01:02"), "exit 0\n");

  const Recording changed(openFile(file.path()));
  EXPECT_EQ(std::count(changed.metadata.events.begin(), changed.metadata.events.end(), "xml <a/>"), 2);
  for (const auto& model : changed.metadata.kept.models) {
    EXPECT_EQ(createQormMasterMetadata(std::dynamic_pointer_cast<Preface>(model.at(0)))->getStartTimecode(), 27);
  }
}

TEST(Examples, WorkOnAnotherProgramsFile) {
  const ScratchFile file("other.mxf", readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video")));
  EXPECT_EQ(example("set_timecode", file.quoted() + " 23:59:59:24"), "exit 0\n");
  EXPECT_EQ(probedTimecode(file), "23:59:59:24\n");
  const auto inspected = example("inspect", file.quoted());
  EXPECT_THAT(inspected, AllOf(HasSubstr("\nedit units read: 4\nstart timecode: 23:59:59:24\n"), EndsWith("exit 0\n")));
  EXPECT_EQ(example("inspect", "/dev/stdin", "cat " + file.quoted()), inspected);
  // The first read from the pipe gets fewer bytes than the stream looks at to tell MP4 from MXF.
  const auto slowly = "(head -c 5 " + file.quoted() + "; sleep 0.1; tail -c +6 " + file.quoted() + ")";
  EXPECT_EQ(example("inspect", "/dev/stdin", slowly), inspected);
}

TEST(Examples, InspectAnMP4FileButNotFromAPipe) {
  const auto path = clip("mono.mp4",
                         "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -f lavfi -i sine=r=48000:d=2 "
                         "-c:v libx264 -c:a aac");
  EXPECT_EQ(example("inspect", quote(path)),
            "picture: AVC, 320 x 180\nsound: 1 channel of 16 bits\nedit rate: 12800/512\nduration: 50 edit units\n"
            "timed-metadata samples read: 0\nstart timecode: 00:00:00:00\nfindings: 0\nexit 0\n");
  EXPECT_EQ(example("inspect", "/dev/stdin", "cat " + quote(path)),
            "inspect: MP4 needs an input stream that can seek\nexit 2\n");
  EXPECT_THAT(example("inspect", quote(clip("silent.mp4", "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -c:v libx264"))),
              HasSubstr("\nsound: none\n"));
}

/// Describes each file package by its first AES3 sound track alone, as a file without pictures.
void describeBySoundAlone(Preface& preface) {
  const auto storage = preface.getContentStorage();
  for (std::size_t i = 0; i < storage->getPackageCount(); ++i) {
    const auto package = std::dynamic_pointer_cast<SourcePackage>(storage->getPackageAt(i));
    const auto multiple = package ? std::dynamic_pointer_cast<MultipleDescriptor>(package->getDescriptor()) : nullptr;
    for (std::size_t j = 0; multiple && j < multiple->getSubDescriptorCount(); ++j) {
      if (const auto sound = std::dynamic_pointer_cast<AES3AudioDescriptor>(multiple->getSubDescriptorAt(j))) {
        multiple->removeSubDescriptorAt(j);
        package->setDescriptor(sound);
        break;
      }
    }
  }
}

/// A clip with ProRes pictures and AES3 sound, whose every header describes it by its sound alone.
std::string soundAloneInAES3() {
  const auto stream =
      streamOf(driven(std::make_shared<FrameSource>(wellFilledRecord(QormPictureFormat::ProRes), Frames{noise(100)})));
  const Recording clip(stream);
  const auto rewriter = learnedRewriter(stream);
  auto model = clip.metadata.kept.models.begin();
  for (std::uint32_t index = 0; index < clip.structure.partitions.size(); ++index) {
    if (clip.structure.partitions[index].pack.headerByteCount == 0) continue;
    const auto& roots = *model++;
    describeBySoundAlone(dynamic_cast<Preface&>(*roots.at(0)));
    rewriter->selectMetadataPartition(index, false);
    auto& handler = *rewriter->getMetadataHandler();
    handler.startMetadata();
    handler.model(roots);
    handler.endMetadata();
  }
  return stream->str();
}

TEST(Examples, InspectAFileOfSoundAloneForWhatItsRecordKnows) {
  // Without a picture the record has no sound format, and so leaves out the Wave descriptor that ffmpeg writes.
  EXPECT_THAT(example("inspect", quote(soundAtomClip())),
              AllOf(HasSubstr("\npicture: none\nedit rate: 25/1\nduration: 25 edit units\n"), EndsWith("\nexit 0\n")));
  const ScratchFile file("aes3.mxf", soundAloneInAES3());
  EXPECT_THAT(
      example("inspect", file.quoted()),
      AllOf(HasSubstr("\npicture: none\nsound: 1 channel of 24 bits\nedit rate: 25/1\n"), EndsWith("\nexit 0\n")));
}

TEST(Examples, WriteDropFrameTimecodeAsTheGuideDoes) {
  const ScratchFile file("ntsc.mxf", readFile(clip("ntsc.mxf",
                                                   "-f lavfi -i testsrc2=s=720x480:r=30000/1001 -t 0.2 "
                                                   "-c:v mpeg2video -timecode '01:00:00;00'")));
  EXPECT_THAT(example("inspect", file.quoted()), HasSubstr("\nstart timecode: 01:00:00;00\n"));
  EXPECT_EQ(example("set_timecode", file.quoted() + " '02:00:00;00'"), "exit 0\n");
  EXPECT_EQ(probedTimecode(file), "02:00:00;00\n");
  EXPECT_THAT(example("inspect", file.quoted()), HasSubstr("\nstart timecode: 02:00:00;00\n"));

  // On a clip of drop frame a label is a drop-frame one whatever its last separator, and the refusal of one that
  // drop frame skips says so.
  EXPECT_EQ(example("set_timecode", file.quoted() + " 00:01:00:02"), "exit 0\n");
  EXPECT_EQ(probedTimecode(file), "00:01:00;02\n");
  for (const auto* label : {"00:01:00:00", "'00:01:00;01'"}) {
    EXPECT_EQ(example("set_timecode", file.quoted() + " " + label),
              "set_timecode: the clip's timecode is drop frame, which skips that label\nexit 2\n");
  }
  EXPECT_EQ(example("set_timecode", file.quoted() + " 00:01:00:30"),
            "set_timecode: the clip's rate has no such timecode\nexit 2\n");
  EXPECT_EQ(probedTimecode(file), "00:01:00;02\n");
}

TEST(Examples, KeepAFileWhoseSetsARewriteWouldLose) {
  const auto original = readFile(videoStream(
      "commented.mxf", "320x180", 4, "-c:v mpeg2video -metadata comment_project=Harbour -metadata comment_note=take2"));
  const ScratchFile file("commented.mxf", original);
  EXPECT_EQ(example("set_timecode", file.quoted() + " 10:00:00:00"),
            "set_timecode: a rewrite would lose or change what the library could not read of the header: "
            "unrecognized (dark) metadata - 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.3F.00\nexit 2\n");
  EXPECT_TRUE(readFile(file.path()) == original);
}

TEST(Examples, KeepAFileWhosePrimerGivesATagAnotherLabel) {
  const ScratchFile clip("clip.mxf");
  ASSERT_EQ(example("write_clip", clip.quoted() + " 1"), "exit 0\n");
  const auto written = readFile(clip.path());
  // The label of a component's duration, and that of the Preface's modification date, made unknown.
  for (const auto& [tag, reported] : {std::pair{"\x02\x02"s, "non-standard primer key - { 02.02, "s},
                                      std::pair{"\x3B\x02"s, "missing Preface.lastModifiedDate; "s}}) {
    auto damaged = written;
    const auto entry = damaged.find(tag + "\x06\x0E\x2B\x34");
    ASSERT_NE(entry, std::string::npos);
    damaged.replace(entry + 10, 8, "\0\0\0\0\0\0\0\x01"s);
    const ScratchFile file("damaged.mxf", damaged);
    EXPECT_THAT(example("set_timecode", file.quoted() + " 10:00:00:00"),
                AllOf(HasSubstr("could not read of the header: " + reported), EndsWith("\nexit 2\n")));
    EXPECT_TRUE(readFile(file.path()) == damaged);
  }
  // What a well-formed header describes is another matter: the guide's D-10 and DV rewrite.
  for (const auto& path : {d10Clip(), dvClip()}) {
    const ScratchFile file("other.mxf", readFile(path));
    EXPECT_EQ(example("set_timecode", file.quoted() + " 10:00:00:00"), "exit 0\n");
  }
}

TEST(Examples, FailWithOneLine) {
  const auto original = readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video"));
  const ScratchFile clip("clip.mxf", original), text("text.mxf", "no MXF"), missing("missing.mxf");
  const std::pair<std::string, std::string> cases[] = {
      {"write_clip", ""},
      {"write_clip", clip.quoted() + " 3x"},
      {"write_clip", "/dev/full 1"},
      {"inspect", missing.quoted()},
      {"inspect", text.quoted() + " 2>&1 >/dev/null; (exit $?)"},
      {"set_timecode", text.quoted() + " 00:00:00:00"},
      {"set_timecode", clip.quoted() + " 00:00:00:25"},
      {"set_timecode", clip.quoted() + " 00:00:00"},
      {"set_timecode", clip.quoted() + " '00:00:00;00'"},
  };
  for (const auto& [name, arguments] : cases) {
    EXPECT_THAT(example(name, arguments), testing::MatchesRegex(name + ": [^\n]+\nexit 2\n")) << arguments;
  }
  EXPECT_TRUE(readFile(clip.path()) == original);
}

TEST(Examples, SayWhatAFileOrAFolderIsNot) {
  const ScratchFile text("text.mxf", "neither MXF nor MP4");
  const auto folder = text.path().parent_path();
  const auto mp4 = clip("silent.mp4", "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -c:v libx264");
  // The library's own words, which it reports as fatal before it throws them, come after.
  EXPECT_EQ(example("inspect", text.quoted()),
            "inspect: " + text.path().string() + " is not an MXF or MP4 file (invalid run-in)\nexit 2\n");
  EXPECT_EQ(example("set_timecode", quote(mp4) + " 00:00:00:00"),
            "set_timecode: " + mp4.string() + " is not an MXF file (invalid run-in)\nexit 2\n");
  for (const std::string name : {"inspect", "set_timecode"}) {
    EXPECT_EQ(example(name, quote(folder) + (name == "inspect" ? "" : " 00:00:00:00")),
              name + ": " + folder.string() + " is a folder: name a file in it\nexit 2\n");
  }
}

TEST(Examples, SayWhyAFileCannotBeUsedInTheWordsOfTheSystem) {
  const ScratchFile missing("missing.mxf");
  const auto lost = missing.path().parent_path() / "no such folder" / "clip.mxf";
  const struct {
    std::string name, arguments, said;
  } cases[] = {
      {"inspect", missing.quoted(), missing.path().string() + ": No such file or directory"},
      {"set_timecode", missing.quoted() + " 00:00:00:00", missing.path().string() + ": No such file or directory"},
      {"write_clip", quote(lost) + " 1", lost.string() + ": No such file or directory"},
      {"write_clip", "/dev/full 1", "/dev/full: No space left on device"},
  };
  for (const auto& [name, arguments, said] : cases) {
    EXPECT_EQ(example(name, arguments), name + ": " + said + "\nexit 2\n");
  }
  // Where the system fails to tell whether the file can seek, at its first call on it.
  const ScratchFile clip("clip.mxf", readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video")));
  for (const std::string name : {"inspect", "set_timecode"}) {
    EXPECT_EQ(straced("-qq -o /dev/null -e inject=lseek:error=EIO:when=1", name, clip,
                      name == "inspect" ? "" : " 01:00:00:00"),
              name + ": " + clip.path().string() + ": Input/output error\nexit 2\n");
  }
  // Where the system would end it at a write past a limit on the size of files.
  const ScratchFile limited("limited.mxf");
  EXPECT_EQ(exampleUnder("ulimit -f 100;", "write_clip", limited.quoted() + " 1"),
            "write_clip: " + limited.path().string() + ": File too large\nexit 2\n");
}

TEST(Examples, InspectAFileThatTheReadEndsInOnceWithWhereItEnds) {
  auto damaged = readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video"));
  // The length of the first picture's element in a form that BER does not have.
  const auto picture = damaged.find("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x15\x01"s);
  ASSERT_NE(picture, std::string::npos);
  damaged[picture + 16] = '\x8F';
  const ScratchFile file("damaged.mxf", damaged);
  EXPECT_EQ(example("inspect", file.quoted() + " 2>&1 >/dev/null; (exit $?)"),
            "inspect: at byte " + std::to_string(picture) + ": invalid BER long form - 0x8F\nexit 2\n");
  EXPECT_THAT(example("inspect", file.quoted() + " 2>/dev/null"), AllOf(Not(HasSubstr("fatal")), EndsWith("exit 2\n")));
}

/// What GStreamer writes of `pipeline`, which ends in a muxer.
std::string gstreamer(const std::string& pipeline) {
  const ScratchFile file("gstreamer.out");
  run("gst-launch-1.0 -q " + pipeline + " ! filesink location=" + file.quoted());
  return readFile(file.path());
}

/// The file `name` of those that ffmpeg writes of `arguments`, which end in the name of a playlist, into a folder of
/// their own.
std::string streamed(const std::string& arguments, const std::string& name) {
  return run("folder=$(mktemp -d) && (cd \"$folder\" && ffmpeg -nostdin -v error " + arguments + " && cat " + name +
             "); ended=$?; rm -rf \"$folder\"; exit $ended");
}

TEST(Examples, SayWhatIsWrongWithAFileThatIsCutShortFragmentedOrEmpty) {
  const std::string fourSeconds =
      "-f lavfi -i testsrc2=s=320x180:r=25:d=4 -f lavfi -i sine=r=48000:d=4 -c:v libx264 -c:a aac";
  const auto plain = readFile(clip("plain.mp4", fourSeconds));
  const std::size_t ftyp = static_cast<std::uint8_t>(plain[3]);  // the size of the first box, of fewer than 256 bytes
  const auto faststart = readFile(clip("faststart.mp4", fourSeconds + " -movflags faststart"));
  const ScratchFile written("clip.mxf");
  ASSERT_EQ(example("write_clip", written.quoted() + " 25"), "exit 0\n");
  const auto mxf = readFile(written.path());
  const auto other = readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video"));
  const auto primer = other.find("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x05\x01"s);
  ASSERT_NE(primer, std::string::npos);
  // The length of the last picture's element, made to lead past the end of a file that is whole.
  auto misled = mxf;
  const auto picture = misled.rfind("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x15\x01"s);
  ASSERT_NE(picture, std::string::npos);
  misled.replace(picture + 16, 4, "\x83\x7F\xFF\xFF"s);
  const auto misledTo = std::to_string(picture + 20 + 0x7FFFFF);
  const std::string notMXF = " is not an MXF file (invalid run-in)";
  const std::string fragmented =
      " is fragmented and its \"moov\" lists no samples, which the model does not read (the C interface does: "
      "docs/mp4.md)";
  const std::string oneSecond = "-f lavfi -i testsrc2=s=320x180:r=25:d=1 -f lavfi -i sine=r=48000:d=1 -c:v libx264";
  const auto aac = oneSecond + " -c:a aac";
  const auto dash = aac + " -f dash out.mpd", hls = aac + " -f hls -hls_segment_type fmp4 out.m3u8";
  const std::string initSegment = " begins a fragmented stream: its \"moov\" lists no samples and no fragment follows";
  const std::string mediaSegment = " is one segment of a fragmented stream, without the \"moov\" it needs";
  const auto key = "00112233445566778899aabbccddeeff"s;
  const auto encrypted = " -encryption_scheme cenc-aes-ctr -encryption_key " + key + " -encryption_kid " + key;
  const std::string tone = "-f lavfi -i sine=r=48000:d=1 -c:a aac", unread = ", which the model does not read";
  // Of a code that cannot be printed, as a hostile file may give, the byte that cannot is said as "?".
  auto unprintable = readFile(clip("ac3.mp4", oneSecond + " -c:a ac3"));
  unprintable.replace(unprintable.find("ac-3"), 1, "\x01");
  const struct {
    std::string name, bytes, inspected, retimed;
  } cases[] = {
      // The segments of a stream, each alone, and of sound alone too.
      {"init-stream0.m4s", streamed(dash, "init-stream0.m4s"), initSegment, notMXF},
      {"init-stream1.m4s", streamed(dash, "init-stream1.m4s"), initSegment, notMXF},
      {"init.mp4", streamed(hls, "init.mp4"), initSegment, notMXF},
      {"chunk-stream0-00001.m4s", streamed(dash, "chunk-stream0-00001.m4s"), mediaSegment, notMXF},
      {"out0.m4s", streamed(hls, "out0.m4s"), mediaSegment, notMXF},
      // Files whose pictures or sound the model does not read.
      {"locked.mp4", readFile(clip("locked.mp4", aac + encrypted)), " has encrypted pictures" + unread, notMXF},
      {"mp4v.mp4", readFile(clip("mp4v.mp4", "-f lavfi -i testsrc2=s=320x180:r=25:d=1 -c:v mpeg4")),
       " has \"mp4v\" pictures" + unread, notMXF},
      {"sound.mp4", readFile(clip("sound.mp4", tone)), " has no pictures, which the model needs", notMXF},
      {"mp3.mp4", readFile(clip("mp3.mp4", oneSecond + " -c:a libmp3lame")), " has MP3 or other MPEG audio" + unread,
       notMXF},
      {"vorbis.mp4", readFile(clip("vorbis.mp4", oneSecond + " -c:a libvorbis -strict -2")),
       " has \"mp4a\" sound that is not AAC" + unread, notMXF},
      {"ac3.mp4", readFile(clip("ac3.mp4", oneSecond + " -c:a ac3")), " has \"ac-3\" sound" + unread, notMXF},
      {"sowt.mov", readFile(clip("sowt.mov", oneSecond + " -c:a pcm_s16le")), " has \"sowt\" sound" + unread, notMXF},
      {"locked.m4a", readFile(clip("locked.m4a", tone + encrypted)), " has encrypted sound" + unread, notMXF},
      {"ac3.mp4", unprintable, " has \"?c-3\" sound" + unread, notMXF},
      {"live.mp4",
       readFile(
           clip("live.mp4", "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -c:v libx264 -movflags frag_keyframe+empty_moov")),
       fragmented, notMXF},
      {"live.mp4", gstreamer("videotestsrc num-buffers=50 ! x264enc ! h264parse ! mp4mux fragment-duration=500"),
       fragmented, notMXF},
      // Without "moov", which follows the media, the reader would say "supported essence format".
      {"cut.mp4", plain.substr(0, 30000),
       " has no \"moov\" box: it ends at byte 30000, inside its \"mdat\" box, and is cut short", notMXF},
      // A box with a 64-bit size, of which the cut leaves 4 bytes.
      {"cut.mp4", plain.substr(0, ftyp) + "\0\0\0\x01mdat\0\0\0\0"s,
       " has no \"moov\" box: it ends at byte " + std::to_string(ftyp + 12) +
           ", inside its \"mdat\" box, and is cut short",
       notMXF},
      {"cut.mp4", plain.substr(0, plain.size() - 200),
       " ends at byte " + std::to_string(plain.size() - 200) +
           ", inside its \"moov\" box: it is cut short (assertion failure: zr7_play_get_sample_info_by_sampleno "
           "succeeded)",
       notMXF},
      {"cut.mp4", faststart.substr(0, 600),
       " ends at byte 600, inside its \"moov\" box: it is cut short (assertion failure: "
       "zr7_play_get_movie_duration succeeded)",
       notMXF},
      // The header metadata of write_clip leaves room up to byte 523420, where its index begins.
      {"cut.mxf", mxf.substr(0, 300000), " ends at byte 300000: it is cut short (at byte 523420: unsuccessful seekg())",
       " ends at byte 300000: it is cut short (assertion failure: found partitions)"},
      {"cut.mxf", mxf.substr(0, 20), " ends at byte 20: it is cut short (at byte 20: unsuccessful read())",
       " ends at byte 20: it is cut short (assertion failure: found partitions)"},
      // Cut inside the header metadata of ffmpeg's file, whose partition pack a random reader still finds.
      {"cut.mxf", other.substr(0, primer + 10),
       " ends at byte " + std::to_string(primer + 10) + ": it is cut short (at byte " + std::to_string(primer) +
           ": unsuccessful read())",
       " ends at byte " + std::to_string(primer + 10) + ", before its footer partition at byte " +
           std::to_string(other.rfind("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x04"s)) +
           ": it is cut short"},
      {"misled.mxf", misled,
       " is damaged: it ends at byte " + std::to_string(misled.size()) +
           " with a random index pack, as a whole file does, but leads past it (at byte " + misledTo +
           ": unsuccessful seekg())",
       ""},
      {"empty.mxf", "", " is empty", " is empty"},
  };
  for (const auto& [name, bytes, inspected, retimed] : cases) {
    const ScratchFile file(name, bytes);
    const auto path = file.path().string();
    EXPECT_EQ(example("inspect", file.quoted()), "inspect: " + path + inspected + "\nexit 2\n") << inspected;
    if (retimed.empty()) continue;  // a header that is whole is retimed
    EXPECT_EQ(example("set_timecode", file.quoted() + " 01:00:00:00"),
              "set_timecode: " + path + retimed + "\nexit 2\n");
    EXPECT_TRUE(readFile(file.path()) == bytes) << retimed;
  }

  // The file is read, but the record takes uncompressed pictures for fields.
  const ScratchFile progressive(
      "progressive.mxf",
      gstreamer("videotestsrc num-buffers=5 ! video/x-raw,format=UYVY,width=720,height=576,framerate=25/1 ! "
                "mxfmux"));
  EXPECT_THAT(example("inspect", progressive.quoted()),
              AllOf(HasSubstr("\nessence: unknown: " + progressive.path().string() +
                              " has progressive uncompressed pictures, which the record does not describe (assertion "
                              "failure: uncompressed is interlaced)\nedit units read: 5\n"),
                    EndsWith("\nexit 0\n")));
}

/// A clip of the library's, as a writer leaves it that codes the length of a small set in a byte and leaves no fill
/// after the header metadata of the partition whose pack is at `pack`, as GStreamer's mxfmux does. The fill goes to
/// the room of the index, which follows.
std::string withoutRoomAfterTheHeader(std::string clip, std::size_t pack = 0) {
  // In the partition's pack, after its key and length of 4 bytes.
  const std::size_t headerByteCountAt = pack + 52, indexByteCountAt = pack + 60;
  const auto number = [&](std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (const auto byte : clip.substr(at, size)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return value;
  };
  const auto start = clip.find("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x05\x01"s, pack);
  const auto room = number(headerByteCountAt, 8);
  // The primer pack and the sets, whose keys are groups, as a fill item's is not. Each has a length of 4 bytes.
  std::string coded;
  auto at = start;
  for (; clip[at + 4] == '\x02'; at += 20 + number(at + 17, 3)) {
    const auto length = number(at + 17, 3);
    const auto isSmallSet = clip[at + 5] == '\x53' && length < 0x80;
    coded += isSmallSet ? clip.substr(at, 16) + static_cast<char>(length) + clip.substr(at + 20, length)
                        : clip.substr(at, 20 + length);
  }
  const auto fill = room - coded.size();
  clip.replace(start, room, coded + clip.substr(at, 17) + mp4::bigEndian(fill - 20, 3) + std::string(fill - 20, '\0'));
  clip.replace(headerByteCountAt, 8, mp4::bigEndian(coded.size(), 8));
  clip.replace(indexByteCountAt, 8, mp4::bigEndian(number(indexByteCountAt, 8) + fill, 8));
  return clip;
}

TEST(Examples, KeepAFileWhoseHeaderHasNoRoomForTheNewOne) {
  const ScratchFile clip("clip.mxf");
  ASSERT_EQ(example("write_clip", clip.quoted() + " 1"), "exit 0\n");
  const auto tight = withoutRoomAfterTheHeader(readFile(clip.path()));
  const ScratchFile file("tight.mxf", tight);
  EXPECT_THAT(example("inspect", file.quoted()),
              AllOf(HasSubstr("\nedit units read: 1\nstart timecode: 10:00:00:00\n"), EndsWith("\nexit 0\n")));
  EXPECT_THAT(example("set_timecode", file.quoted() + " 01:00:00:00"),
              testing::MatchesRegex("set_timecode: " + file.path().string() +
                                    " has no room for the new header metadata: the header partition at byte 0 has room "
                                    "[0-9]+ for [0-9]+ \\(what is shorter must leave 20 for a fill item\\)\nexit 2\n"));
  EXPECT_TRUE(readFile(file.path()) == tight);
}

/// Where the footer partition's pack begins.
std::size_t footerOf(const std::string& clip) {
  return clip.rfind("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x04"s);
}

/// The number that `size` bytes of `bytes` from `at` on hold, most significant first.
std::uint64_t numberIn(const std::string& bytes, std::size_t at, std::size_t size) {
  std::uint64_t value = 0;
  for (const auto byte : bytes.substr(at, size)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

/// Where the value of the KLV element at `at` begins, and where the element ends.
std::pair<std::size_t, std::size_t> elementAt(const std::string& bytes, std::size_t at) {
  const auto first = static_cast<std::uint8_t>(bytes.at(at + 16));
  const std::size_t lengthSize = first < 0x80 ? 0 : first & 0x7F;
  const auto value = at + 17 + lengthSize;
  return {value, value + (lengthSize == 0 ? first : numberIn(bytes, at + 17, lengthSize))};
}

/// Where the values of the partition packs of a file begin.
std::vector<std::size_t> packValuesOf(const std::string& clip) {
  const auto prefix = "\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01"s;
  std::vector<std::size_t> values;
  for (auto at = clip.find(prefix); at != std::string::npos; at = clip.find(prefix, at + 1)) {
    if (clip[at + 13] >= 2 && clip[at + 13] <= 4 && clip[at + 15] == 0) values.push_back(elementAt(clip, at).first);
  }
  return values;
}

/// In a pack's value: ThisPartition, PreviousPartition, FooterPartition and HeaderByteCount.
constexpr std::size_t thisPartitionAt = 8, footerPartitionAt = 24, headerByteCountAt = 32;

/// A file of ffmpeg's with `extra` bytes of fill added at the end of its header metadata, HeaderByteCount raised to
/// match and every offset after it moved on, as another program may leave it: its KAG no longer divides the count.
std::string withFillAddedToTheHeader(std::string clip, std::size_t extra) {
  const auto header = packValuesOf(clip).at(0);
  const auto headerByteCount = numberIn(clip, header + headerByteCountAt, 8);
  const auto end = clip.find("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x05\x01"s) + headerByteCount;
  const auto fillKey = clip.substr(clip.rfind("\x06\x0E\x2B\x34\x01\x01\x01"s, end), 16);
  clip.insert(end, fillKey + "\x83" + mp4::bigEndian(extra - 20, 3) + std::string(extra - 20, '\0'));
  const auto moved = [&](std::size_t at) {
    if (const auto offset = numberIn(clip, at, 8); offset >= end)
      clip.replace(at, 8, mp4::bigEndian(offset + extra, 8));
  };
  for (const auto value : packValuesOf(clip)) {
    for (const std::size_t field : {thisPartitionAt, std::size_t{16}, footerPartitionAt}) moved(value + field);
  }
  clip.replace(header + headerByteCountAt, 8, mp4::bigEndian(headerByteCount + extra, 8));
  const auto randomIndex = clip.rfind("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x11\x01"s);
  for (auto entry = randomIndex + 20; entry + 4 < clip.size(); entry += 12) moved(entry + 4);
  return clip;
}

/// A file of ffmpeg's with a copy of its TimecodeComponent, under another instance UID, in the fill after its sets: a
/// set that nothing refers to.
std::string withASetThatNothingOwns(std::string clip) {
  const auto start = clip.find("\x06\x0E\x2B\x34\x02\x53\x01\x01\x0D\x01\x01\x01\x01\x01\x14\x00"s);
  auto set = clip.substr(start, elementAt(clip, start).second - start);
  set[set.find("\x3C\x0A\x00\x10"s) + 4] ^= '\xFF';
  auto fill = start;
  while (clip[fill + 4] == '\x02') fill = elementAt(clip, fill).second;
  const auto room = elementAt(clip, fill).second - fill;
  const auto rest = room - set.size() - 20;
  clip.replace(fill, room, set + clip.substr(fill, 16) + "\x83" + mp4::bigEndian(rest, 3) + std::string(rest, '\0'));
  return clip;
}

TEST(Examples, RefuseAFileThatEndsBeforeAPartitionThatItNames) {
  const auto whole = readFile(clip("clip.mxf",
                                   "-f lavfi -i testsrc2=size=720x576:rate=25:duration=2 -f lavfi -i "
                                   "sine=sample_rate=48000:duration=2 -c:v mpeg2video -b:v 8M -c:a pcm_s16le -f mxf"));
  const auto footer = std::to_string(footerOf(whole));
  const ScratchFile cut("clip.mxf", whole.substr(0, 100000));
  EXPECT_EQ(example("set_timecode", cut.quoted() + " 01:00:00:00"),
            "set_timecode: " + cut.path().string() + " ends at byte 100000, before its footer partition at byte " +
                footer + ": it is cut short\nexit 2\n");
  EXPECT_TRUE(readFile(cut.path()) == whole.substr(0, 100000));

  // A whole file, whose header names a footer past its end.
  auto misled = whole;
  misled.replace(packValuesOf(whole).at(0) + footerPartitionAt, 8, mp4::bigEndian(std::uint64_t{1} << 56, 8));
  const ScratchFile damaged("damaged.mxf", misled);
  EXPECT_EQ(example("set_timecode", damaged.quoted() + " 01:00:00:00"),
            "set_timecode: " + damaged.path().string() + " is damaged: it ends at byte " +
                std::to_string(misled.size()) +
                " with a random index pack, as a whole file does, but names a footer partition at byte " +
                std::to_string(std::uint64_t{1} << 56) + "\nexit 2\n");
  EXPECT_TRUE(readFile(damaged.path()) == misled);

  // After a run-in, a footer named near the top of the range lies past the end too, however the sum wraps round.
  const std::string runIn(16, '\0');
  auto wrapping = runIn + whole;
  wrapping.replace(runIn.size() + packValuesOf(whole).at(0) + footerPartitionAt, 8,
                   mp4::bigEndian(~std::uint64_t{7}, 8));
  const ScratchFile wraps("wraps.mxf", wrapping);
  EXPECT_THAT(example("set_timecode", wraps.quoted() + " 01:00:00:00"),
              AllOf(HasSubstr(" but names a footer partition at byte " + std::to_string(~std::uint64_t{7}) +
                              " after its run-in of 16 bytes\n"),
                    EndsWith("\nexit 2\n")));
  EXPECT_TRUE(readFile(wraps.path()) == wrapping);
}

TEST(Examples, RefuseADamagedHeaderInWordsOrRewriteItInItsRoom) {
  const auto original = readFile(videoStream("video.mxf", "320x180", 4, "-c:v mpeg2video"));
  const auto header = packValuesOf(original).at(0);
  auto moved = original;
  moved.replace(header + thisPartitionAt, 8, mp4::bigEndian(16, 8));
  auto invalid = original;
  invalid.replace(header + 80, 4, mp4::bigEndian(1000, 4));  // the count of its essence containers
  auto invalidFooter = original;
  invalidFooter.replace(packValuesOf(original).back() + 80, 4, mp4::bigEndian(1000, 4));
  auto runsPast = original;
  const auto reaching = numberIn(original, header + headerByteCountAt, 8) + 512;
  runsPast.replace(header + headerByteCountAt, 8, mp4::bigEndian(reaching, 8));
  // Its footer's key and random index made unknown, and the header naming a footer that no file can reach.
  auto unkeyed = readFile(d10Clip());
  const auto d10Footer = footerOf(unkeyed);
  unkeyed[d10Footer + 5] = unkeyed[unkeyed.rfind("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01\x11\x01"s) + 5] =
      '\x7F';
  auto d10 = unkeyed;
  d10.replace(packValuesOf(d10).at(0) + footerPartitionAt, 8, mp4::bigEndian(std::uint64_t{1} << 56, 8));
  const std::pair<std::string, std::string> cases[] = {
      {moved, " is damaged: the pack of the header partition at byte 0 gives its place as byte 16"},
      {invalid,
       " is damaged: the pack of the header partition at byte 0 does not hold the values of one (invalid partition "
       "value)"},
      {invalidFooter, " is damaged: the pack of the footer partition at byte " + std::to_string(footerOf(original)) +
                          " does not hold the values of one (invalid partition value)"},
      {runsPast, " is damaged: the header partition at byte 0 declares " + std::to_string(reaching) +
                     " bytes of header metadata, which run past its partition"},
      {withASetThatNothingOwns(original),
       " is damaged: the header metadata of the header partition at byte 0 holds a set that its Preface does not own, "
       "which a rewrite would lose"},
      {d10, " ends at byte " + std::to_string(d10.size()) + ", before its footer partition at byte " +
                std::to_string(std::uint64_t{1} << 56) + ": it is cut short"},
      {unkeyed, " is damaged: the footer partition at byte " + std::to_string(d10Footer) +
                    " does not begin with a partition pack"},
  };
  for (const auto& [bytes, said] : cases) {
    const ScratchFile file("damaged.mxf", bytes);
    EXPECT_EQ(example("set_timecode", file.quoted() + " 01:00:00:00"),
              "set_timecode: " + file.path().string() + said + "\nexit 2\n");
    EXPECT_TRUE(readFile(file.path()) == bytes) << said;
  }

  // Where the KAG does not divide the room, the rewrite keeps the room as it is.
  const auto uneven = withFillAddedToTheHeader(original, 100);
  const ScratchFile file("uneven.mxf", uneven);
  EXPECT_THAT(example("inspect", file.quoted()),
              AllOf(HasSubstr("headerByteCount is not a multiple of kagSize"), EndsWith("\nexit 0\n")));
  EXPECT_EQ(example("set_timecode", file.quoted() + " 01:00:00:00"), "exit 0\n");
  EXPECT_EQ(probedTimecode(file), "01:00:00:00\n");
  const auto body = packValuesOf(uneven).at(1);
  const auto metadataEnd = uneven.rfind("\x06\x0E\x2B\x34\x02\x05\x01\x01\x0D\x01\x02\x01\x01"s, body);
  EXPECT_TRUE(readFile(file.path()).substr(metadataEnd) == uneven.substr(metadataEnd));
}

/// How set_timecode tells of a write that failed, and was put back.
std::string putBack(const ScratchFile& file, const std::string& partition, std::size_t at, const std::string& reason) {
  return "set_timecode: " + file.path().string() + ": could not write the header metadata of the " + partition +
         " partition at byte " + std::to_string(at) + ": " + reason + "; the file is as it was\nexit 2\n";
}

TEST(Examples, RetimeEveryCopyOfTheHeaderOrNone) {
  const auto original =
      driven(std::make_shared<FrameSource>(wellFilledRecord(QormPictureFormat::ProRes), Frames{noise(100)}));
  const auto footer = footerOf(original);
  const auto tight = withoutRoomAfterTheHeader(original, footer);
  const ScratchFile file("tight.mxf", tight);
  EXPECT_THAT(example("set_timecode", file.quoted() + " 01:00:00:00"),
              testing::MatchesRegex("set_timecode: " + file.path().string() +
                                    " has no room for the new header metadata: the footer partition at byte " +
                                    std::to_string(footer) +
                                    " has room [0-9]+ for [0-9]+ \\(what is shorter must leave 20 for a fill "
                                    "item\\)\nexit 2\n"));
  EXPECT_TRUE(readFile(file.path()) == tight);

  // A write that fails is put back, and never tried again: the writes after it put back those before. A region is
  // written in pieces, each with one call, and the header's pieces go out first. Only the calls on the file are
  // traced, and counted for the fault.
  const auto traced = [&](const ScratchFile& rewritten, const std::string& fault) {
    const ScratchFile log("strace.log");
    const auto said =
        straced("-o " + log.quoted() + " -e trace=write,lseek" + fault, "set_timecode", rewritten, " 01:00:00:00");
    // The number of writes in each run of them between two positionings.
    const auto runs = run("grep -oE '^(write|lseek)' " + log.quoted() + " | uniq -c | awk '/write/ {print $1}'");
    return std::pair(said, runs);
  };
  const ScratchFile counted("counted.mxf", original);
  const auto [said, runs] = traced(counted, "");
  ASSERT_EQ(said, "exit 0\n");
  const auto pieces = std::to_string(std::stoi(runs));
  ASSERT_EQ(runs, pieces + "\n" + pieces + "\n");
  const auto footerFault = ":when=" + std::to_string(std::stoi(pieces) + 1);
  const struct {
    std::string fault, partition, reason, writes;
  } faults[] = {
      {"EIO:when=1", "header", "Input/output error", "1\n"},
      {"EIO" + footerFault, "footer", "Input/output error", pieces + "\n1\n" + pieces + "\n"},
      {"ENOSPC" + footerFault, "footer", "No space left on device", pieces + "\n1\n" + pieces + "\n"},
  };
  for (const auto& [fault, partition, reason, writes] : faults) {
    const ScratchFile failing("failing.mxf", original);
    EXPECT_EQ(traced(failing, " -e inject=write:error=" + fault),
              std::pair(putBack(failing, partition, partition == "header" ? 0 : footer, reason), writes));
    EXPECT_TRUE(readFile(failing.path()) == original) << fault;
  }
  // Where the header cannot be put back either, the message says which copy is new.
  const ScratchFile torn("torn.mxf", original);
  const auto footerAt = " partition at byte " + std::to_string(footer);
  EXPECT_EQ(traced(torn, " -e inject=write:error=EIO" + footerFault + "+"),
            std::pair("set_timecode: " + torn.path().string() + ": could not write the header metadata of the footer" +
                          footerAt + ": Input/output error, nor put back what was written: Input/output error; may " +
                          "hold new bytes: the header metadata of the header partition at byte 0; as it was: the " +
                          "header metadata of the footer" + footerAt + "\nexit 2\n",
                      pieces + "\n1\n1\n"));
  EXPECT_TRUE(readFile(torn.path()).substr(footer) == original.substr(footer));

  // Where the system would end the program at a write past a limit on the size of files.
  const ScratchFile limited("limited.mxf", original);
  ASSERT_GT(footer, 1024U * 512U);
  EXPECT_EQ(exampleUnder("ulimit -f 1024;", "set_timecode", limited.quoted() + " 01:00:00:00"),
            putBack(limited, "footer", footer, "File too large"));
  EXPECT_TRUE(readFile(limited.path()) == original);
}

TEST(Examples, RetimeOnlyOnceTheDeviceHoldsEveryCopy) {
  const auto original =
      driven(std::make_shared<FrameSource>(wellFilledRecord(QormPictureFormat::ProRes), Frames{noise(100)}));
  const auto both =
      "the header metadata of the header partition at byte 0, the header metadata of the footer "
      "partition at byte " +
      std::to_string(footerOf(original));
  // The calls on the file: reads (R), writes (W), flushes to the device (F) and closes (C).
  const auto traced = [&](const ScratchFile& file, const std::string& fault) {
    const ScratchFile log("strace.log");
    const auto said = straced("-o " + log.quoted() + " -e trace=read,write,fsync,close" + fault, "set_timecode", file,
                              " 01:00:00:00");
    const auto calls = run("sed -nE 's/^read\\(.*/R/p; s/^write\\(.*/W/p; s/^fsync\\(.*/F/p; s/^close\\(.*/C/p' " +
                           log.quoted() + " | tr -d '\\n'");
    return std::pair(said, calls);
  };
  const ScratchFile retimed("retimed.mxf", original);
  const auto [said, calls] = traced(retimed, "");
  ASSERT_EQ(said, "exit 0\n");
  // Once, after the last write.
  EXPECT_THAT(calls, testing::MatchesRegex("R[RW]*W+FC+"));

  // A flush that fails is put back, and flushed again; where that fails too, both copies may be new.
  const ScratchFile failing("failing.mxf", original);
  const auto couldNot = "set_timecode: " + failing.path().string() +
                        ": could not put on the device what was written to " + both + ": Input/output error";
  EXPECT_EQ(traced(failing, " -e inject=fsync:error=EIO:when=1").first, couldNot + "; the file is as it was\nexit 2\n");
  EXPECT_TRUE(readFile(failing.path()) == original);
  EXPECT_EQ(
      traced(failing, " -e inject=fsync:error=EIO:when=1+").first,
      couldNot + ", nor put back what was written: Input/output error; may hold new bytes: " + both + "\nexit 2\n");

  // A close that fails after a good flush loses nothing.
  const ScratchFile closing("closing.mxf", original);
  EXPECT_EQ(traced(closing, " -e inject=close:error=EIO:when=1").first,
            "set_timecode: " + closing.path().string() +
                " could not be closed: Input/output error; every copy holds the new header metadata\nexit 2\n");
  EXPECT_TRUE(readFile(closing.path()) == readFile(retimed.path()));
}

TEST(Examples, RetimeAFileThatNoOtherProcessRewrites) {
  const ScratchFile file("clip.mxf");
  ASSERT_EQ(example("write_clip", file.quoted() + " 1"), "exit 0\n");
  const auto original = readFile(file.path());
  // A reader's shared lock too: a shared lock of its own would let a second rewrite mix the copies.
  for (const std::string kind : {"", "--shared "}) {
    EXPECT_EQ(exampleUnder("flock " + kind + file.quoted(), "set_timecode", file.quoted() + " 01:00:00:00"),
              "set_timecode: another process holds a lock on " + file.path().string() + "\nexit 2\n")
        << kind;
    EXPECT_TRUE(readFile(file.path()) == original);
  }
  // A record lock, which the system keeps apart from those, held here for the example's process to meet.
  const int reader = ::open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_NE(reader, -1);
  struct flock recordLock {};
  recordLock.l_type = F_RDLCK;
  recordLock.l_whence = SEEK_SET;
  recordLock.l_len = 100;
  ASSERT_EQ(::fcntl(reader, F_SETLK, &recordLock), 0);
  EXPECT_EQ(example("set_timecode", file.quoted() + " 01:00:00:00"),
            "set_timecode: another process holds a lock on " + file.path().string() + "\nexit 2\n");
  ::close(reader);
  EXPECT_TRUE(readFile(file.path()) == original);

  // Its own lock is taken before the first read of the file, and let go after the last write.
  const ScratchFile log("strace.log");
  ASSERT_EQ(straced("-o " + log.quoted() + " -e trace=flock,read,write,close", "set_timecode", file, " 01:00:00:00"),
            "exit 0\n");
  std::istringstream lines(readFile(log.path()));
  std::string calls, lock;
  for (std::string line; std::getline(lines, line);) {
    const auto open = line.find('(');
    if (open == line.npos) continue;
    const auto call = line.substr(0, open);
    const auto descriptor = line.substr(open + 1, line.find_first_of(",)") - open - 1);
    if (call == "flock") lock = descriptor;
    calls += call == "flock" ? 'L' : call == "read" ? 'R' : call == "write" ? 'W' : descriptor == lock ? 'U' : 'C';
  }
  EXPECT_THAT(calls, testing::MatchesRegex("LR[RW]*W[RWC]*U"));
}

// A read of the file that the system fails: the reader may recover and read on, or end, and then the programs say so
// in the system's words, and set_timecode has written nothing.
TEST(Examples, SayThatAFileCouldNotBeReadAndLeaveItAsItWas) {
  const ScratchFile clip("clip.mxf");
  ASSERT_EQ(example("write_clip", clip.quoted() + " 1"), "exit 0\n");
  const auto original = readFile(clip.path());
  const ScratchFile retimed("retimed.mxf", original);
  ASSERT_EQ(example("set_timecode", retimed.quoted() + " 01:00:00:00"), "exit 0\n");
  const auto argumentsOf = [](const std::string& program) { return program == "set_timecode" ? " 01:00:00:00" : ""; };
  const auto traced = [&](const std::string& program, const ScratchFile& file, const std::string& fault) {
    return straced("-qq -o /dev/null -e trace=read" + fault, program, file, argumentsOf(program));
  };
  const auto reads = [&](const std::string& program, std::string_view bytes) {
    const ScratchFile file("counted.mxf", bytes);
    const ScratchFile log("strace.log");
    straced("-qq -o " + log.quoted() + " -e trace=read", program, file, argumentsOf(program));
    return std::stoi(run("grep -c '^read(' " + log.quoted()));
  };

  for (const std::string program : {"set_timecode", "inspect"}) {
    int refused = 0;
    for (int read = 1, count = reads(program, original); read <= count; ++read) {
      const ScratchFile file("failing.mxf", original);
      const auto said = traced(program, file, " -e inject=read:error=EIO:when=" + std::to_string(read));
      const auto content = readFile(file.path());
      if (!said.ends_with("exit 2\n")) {
        EXPECT_TRUE(program == "inspect" || content == readFile(retimed.path())) << read;
        continue;
      }
      ++refused;
      // Either the reader's failure, or the rewriter's before it wrote.
      EXPECT_THAT(
          said,
          testing::AnyOf(
              testing::StartsWith(program + ": " + file.path().string() + " could not be read: Input/output error"),
              testing::StartsWith(program + ": " + file.path().string() + ": could not read the header metadata")))
          << read;
      EXPECT_TRUE(content == original) << read;
    }
    EXPECT_GT(refused, 0) << program;
  }

  // The reader recovers from some failed reads, which then say nothing of why a file cut short ends the read.
  const auto cut = std::string_view(original).substr(0, 300000);
  int toldCut = 0;
  for (int read = 1, count = reads("set_timecode", cut); read <= count; ++read) {
    const ScratchFile file("cut.mxf", cut);
    const auto said = traced("set_timecode", file, " -e inject=read:error=EIO:when=" + std::to_string(read));
    const auto named = "set_timecode: " + file.path().string();
    toldCut += said.starts_with(named + " ends at byte 300000: it is cut short (");
    EXPECT_TRUE(said.starts_with(named + " could not be read: Input/output error (") ||
                said.starts_with(named + " ends at byte 300000: it is cut short ("))
        << said;
  }
  EXPECT_GT(toldCut, 0);

  // inspect reads an MP4 file again to say what is wrong with it, and a read that fails there is no fault of its boxes:
  // also one of the box library's, which it asks what a file without pictures has.
  const std::string twoSeconds = "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -c:v libx264";
  for (const auto& made : {qorm::test::clip("plain.mp4", twoSeconds),
                           qorm::test::clip("live.mp4", twoSeconds + " -movflags frag_keyframe+empty_moov"),
                           qorm::test::clip("sound.mp4", "-f lavfi -i sine=r=48000:d=1 -c:a aac")}) {
    const auto bytes = readFile(made);
    const ScratchFile file("read.mp4", bytes);
    const auto unfailed = traced("inspect", file, "");
    for (int read = 1, count = reads("inspect", bytes); read <= count; ++read) {
      const auto said = traced("inspect", file, " -e inject=read:error=EIO:when=" + std::to_string(read));
      EXPECT_TRUE(said == unfailed ||
                  said.starts_with("inspect: " + file.path().string() + " could not be read: Input/output error"))
          << read << ": " << said;
    }
  }
}

TEST(Examples, ListTheTracksOfAnMP4FileAsTheCClientOfTheGuideDoes) {
  const auto client = quote(std::filesystem::path(QORM_GUIDES_DIR) / "guides_c");
  const auto path = clip("mono.mp4",
                         "-f lavfi -i testsrc2=s=320x180:r=25:d=2 -f lavfi -i sine=r=48000:d=2 "
                         "-c:v libx264 -c:a aac");
  EXPECT_THAT(
      run(client + " " + quote(path)),
      testing::MatchesRegex("track 1: \"vide\", 50 samples in 2.000 s, the first of [0-9]+ bytes at byte 48\n"
                            "track 2: \"soun\", 95 samples in 2.021 s, the first of [0-9]+ bytes at byte [0-9]+\n"));
  const ScratchFile text("text.mp4", "neither MXF nor MP4");
  EXPECT_EQ(run(client + " " + text.quoted() + " 2>&1; echo exit $?"),
            text.path().string() + " has no \"moov\" box\nexit 1\n");
}

TEST(Examples, AreWhatTheReadmeQuotes) {
  const std::filesystem::path root = QORM_SOURCE_DIR;
  std::istringstream readme(readFile(root / "README.md"));
  std::string program;
  bool inCode = false;
  int quoted = 0;
  for (std::string line; std::getline(readme, line);) {
    if (const auto link = line.find("(examples/"); line.ends_with(".cpp):")) {
      program = readFile(root / line.substr(link + 1, line.size() - link - 3));
    } else if (line.starts_with("```")) {
      inCode = !inCode;
    } else if (inCode && !line.ends_with("// ...")) {
      EXPECT_NE(program.find(line + "\n"), std::string::npos) << line;
      ++quoted;
    }
  }
  EXPECT_GT(quoted, 0);
}

/// Each package that a command of dev installs, in a list of packages or by name, for a system without sudo.
TEST(Examples, AreBuiltWithPackagesThatTheReadmeNames) {
  const std::filesystem::path root = QORM_SOURCE_DIR;
  const auto readme = readFile(root / "README.md");
  const auto named = [&](const std::string& package) {
    const auto apart = [](char c) { return c == ' ' || c == '`'; };
    for (auto at = readme.find(package); at != std::string::npos; at = readme.find(package, at + 1)) {
      if (at > 0 && apart(readme[at - 1]) && apart(readme[at + package.size()])) return true;
    }
    return false;
  };
  std::istringstream dev(readFile(root / "dev"));
  int packages = 0;
  bool inList = false;
  for (std::string line; std::getline(dev, line);) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    const bool startsList = word.find("_packages=(") != std::string::npos;
    const bool listed = inList || startsList;
    inList = listed && line.find(')') == std::string::npos;
    if (startsList) {
      word.erase(0, word.find('(') + 1);
    } else if (!listed && !(word == "need" && words >> word)) {
      continue;
    }
    do {
      if (word.ends_with(')')) word.pop_back();
      if (word.empty() || word.starts_with('"')) continue;  // a list, named by its variable
      EXPECT_TRUE(named(word)) << word;
      ++packages;
    } while (words >> word);
  }
  EXPECT_GT(packages, 20);
}

}  // namespace
}  // namespace qorm::test
