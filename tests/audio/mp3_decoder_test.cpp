// The MP3 decoder on files as users have them: a large tag in front of
// the music (cover pictures) is stepped over, not read into memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "mp3_decoder.h"

namespace {

long PeakKilobytes() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// An ID3v2.4 header for a tag body of `size` bytes (sizes are 7 bits a byte).
std::string TagHeader(uint32_t size) {
    std::string header = "ID3";
    header += char(4);
    header += char(0);
    header += char(0);
    for (int shift = 21; shift >= 0; shift -= 7) header += char((size >> shift) & 0x7F);
    return header;
}

TEST(Mp3Decoder, AHugeLeadingTagIsSteppedOverWithoutBeingRead) {
    std::ifstream in(std::string(AUDIO_FIXTURES) + "/fall.mp3", std::ios::binary);
    const std::string music((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(music.empty());
    constexpr uint32_t kTagBytes = 200u << 20;  // a hole in the file: no disk used
    std::string path = std::string(::testing::TempDir()) + "tagged-" + std::to_string(getpid()) + ".mp3";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string header = TagHeader(kTagBytes);
    ASSERT_EQ(pwrite(fd, header.data(), header.size(), 0), ssize_t(header.size()));
    ASSERT_EQ(pwrite(fd, music.data(), music.size(), off_t(header.size() + kTagBytes)), ssize_t(music.size()));
    lseek(fd, 0, SEEK_SET);

    long before = PeakKilobytes();
    Mp3Decoder* decoder = OpenMp3(fd);
    ASSERT_NE(decoder, nullptr);
    std::vector<uint8_t> samples(1 << 16);
    size_t decoded = 0;
    for (size_t n; (n = ReadMp3(decoder, samples.data(), samples.size())) > 0;) decoded += n;
    CloseMp3(decoder);
    EXPECT_GT(decoded, 10000u) << "the music after the tag plays";
    EXPECT_LT(PeakKilobytes() - before, 32 * 1024) << "the tag was read into memory";
    std::remove(path.c_str());
}

}  // namespace
