// Opening an MP3 stream over arbitrary bytes, as the music does with any
// file of the music folder, then decoding a little of what it accepted.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "mp3_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fd = memfd_create("mp3", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    Mp3Decoder* decoder = OpenMp3(fd);  // owns fd from here
    if (decoder == nullptr) return 0;
    static uint8_t buffer[16384];
    for (int i = 0; i < 8; ++i)
        if (ReadMp3(decoder, buffer, sizeof buffer) == 0) break;
    CloseMp3(decoder);
    return 0;
}
