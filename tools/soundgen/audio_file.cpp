/*
 * Turns a rendered sound into a finished WAV or Ogg file. WriteSound interleaves and clamps the
 * samples, encodes them through libsndfile under a temporary name, and renames the result onto the
 * target as its last step. For Ogg, FixOggSerial runs between the close and the rename, because it
 * needs the complete stream on disk: it loads the file whole, walks it page by page and uses
 * OggCrc to seal each changed header.
 */
#include "audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace soundgen {

namespace {

// Table-driven CRC, high bit first, starting at 0 and with no final inversion, as Ogg pages
// require. zlib's CRC-32 shares the polynomial but reflects the bits, so it can't stand in here.
uint32_t OggCrc(const unsigned char* data, size_t n) {
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// The encoder picks a random stream serial number, so two builds of the same sound differ.
// Give every page one fixed serial and recompute the page checksums: the build is reproducible.
void FixOggSerial(const std::string& file) {
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t pos = 0;
    while (pos + 27 <= bytes.size()) {
        unsigned char* page = bytes.data() + pos;
        if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') {
            throw std::runtime_error(file + ": unexpected Ogg page layout");
        }
        const size_t segments = page[26];
        if (pos + 27 + segments > bytes.size()) break;
        size_t body = 0;
        // Each table entry is the length of one segment, so the body is their sum: entries 255,
        // 255 and 10 make 520 bytes, and the page takes 27 + 3 + 520 = 550.
        for (size_t i = 0; i < segments; ++i) body += page[27 + i];
        const size_t length = 27 + segments + body;
        if (pos + length > bytes.size()) throw std::runtime_error(file + ": truncated Ogg page");
        const uint32_t serial = 0x51756F76;  // any fixed value
        for (int i = 0; i < 4; ++i) page[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
        // The checksum is defined over the page with its own field zeroed, so this must come after
        // the serial is set and before OggCrc runs.
        for (int i = 0; i < 4; ++i) page[22 + i] = 0;
        const uint32_t crc = OggCrc(page, length);
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        pos += length;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file + ": cannot rewrite");
}

}  // namespace

void WriteSound(const std::string& file, const Sound& sound, int rate, const std::string& format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = sound.channels;
    if (format == "wav") {
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    } else if (format == "ogg") {
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    } else {
        throw std::runtime_error(file + ": unknown format \"" + format + "\" (wav or ogg)");
    }
    const size_t frames = sound.audio.size();
    std::vector<float> interleaved(frames * sound.channels);
    for (size_t i = 0; i < frames; ++i) {
        if (sound.channels == 1) {
            interleaved[i] = sound.audio.left[i];
        } else {
            // libsndfile takes whole frames, left then right: frame 3 lands at indices 6 and 7.
            interleaved[2 * i] = sound.audio.left[i];
            interleaved[2 * i + 1] = sound.audio.right[i];
        }
    }
    // Never let a sample wrap around in the integer format.
    for (float& s : interleaved) s = std::clamp(s, -1.0f, 1.0f);

    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::string tmp = file + ".tmp";
    SNDFILE* sf = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!sf) throw std::runtime_error(tmp + ": " + sf_strerror(nullptr));
    if (format == "ogg") {
        // The encoder takes its quality setting only before the first samples are written.
        double quality = 0.5;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const sf_count_t written =
        sf_writef_float(sf, interleaved.data(), static_cast<sf_count_t>(frames));
    // Closing flushes what is still buffered, so its result counts as much as the frame count.
    const int closed = sf_close(sf);
    if (written != static_cast<sf_count_t>(frames) || closed != 0) {
        std::filesystem::remove(tmp);
        throw std::runtime_error(file + ": write failed");
    }
    if (format == "ogg") FixOggSerial(tmp);
    std::filesystem::rename(tmp, file);
}

}  // namespace soundgen
