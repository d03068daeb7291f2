#pragma once
// The --record-audio file: the run's mix as a PCM WAV file, 16-bit stereo at the mix rate. The
// sizes in the header are written when the recording ends; a recording stops growing at the largest
// size a WAV file can state.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform::audio {

class WavWriter {
public:
    // Creates the file (a host path, not a game path); null with `error` when it cannot be written.
    static std::unique_ptr<WavWriter> create(const std::string& path, std::string& error);
    // Writes the header with its sizes and closes the file.
    ~WavWriter();

    // The mix rate, before the first frames.
    void setRate(uint32_t rate) { rate_ = rate; }
    void write(const int16_t* frames, size_t count);

private:
    explicit WavWriter(std::FILE* file) : file_(file) {}
    void writeHeader();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    uint32_t rate_ = 44100;
    uint32_t dataBytes_ = 0;
};

}  // namespace platform::audio
