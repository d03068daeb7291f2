/*
 * Builds MIDI files and a small SoundFont as byte strings that tests concatenate. The big-endian
 * writers feed the header and track chunks, and each event, tempo and end-of-track piece starts
 * with its delta time as a variable-length quantity. The event builder writes bytes exactly as
 * given, so a test can build malformed or running-status input on purpose. The SoundFont is put
 * together from the little-endian and chunk writers of the wave bytes header plus the two sf2
 * helpers.
 */
#pragma once
// MIDI files built byte by byte for the tests, and a tiny SoundFont with one looped sine preset
// (bank 0, program 0, about 441 Hz at key 69) that FluidSynth loads like any other.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sound/wave_bytes.h"

namespace testing_support {

inline std::string be16(uint32_t value) {
    // Only the low 16 bits are written, high byte first; for example, 96 gives 00 60 and 0x12345
    // gives 23 45.
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

inline std::string be32(uint32_t value) {
    // Splits the value into two 16-bit halves, so 6 gives 00 00 00 06.
    return be16(value >> 16) + be16(value & 0xFFFF);
}

// A variable-length quantity.
inline std::string quantity(uint32_t value) {
    // The lowest seven bits go last with no continuation bit, so zero still yields one byte. Each
    // higher group is put in front with 0x80 set: 200 gives 81 48, and 0x0FFFFFFF gives FF FF FF
    // 7F.
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7) bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

inline std::string midiHeader(uint16_t format, uint16_t tracks, uint16_t division) {
    return "MThd" + be32(6) + be16(format) + be16(tracks) + be16(division);
}

inline std::string track(const std::string& events) {
    // The length counts only the event bytes, not the eight bytes of the chunk's own tag and
    // length.
    return "MTrk" + be32(static_cast<uint32_t>(events.size())) + events;
}

inline std::string event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
    return quantity(delta) + std::string(bytes.begin(), bytes.end());
}

inline std::string tempo(uint32_t delta, uint32_t microsPerQuarter) {
    // substr(1) keeps the low three bytes of the big-endian form, so 250000 (0x03D090) gives 03 D0
    // 90.
    return quantity(delta) + "\xFF\x51\x03" + be32(microsPerQuarter).substr(1);
}

inline std::string endOfTrack(uint32_t delta) {
    // The length 3 is needed because the literal holds a zero byte that would otherwise end the
    // string after two bytes.
    return quantity(delta) + std::string("\xFF\x2F\x00", 3);
}

namespace sf2 {

inline std::string name20(const std::string& name) {
    std::string field = name;
    // Pads short names with zero bytes and cuts longer ones, so every name field is exactly 20
    // bytes.
    field.resize(20, '\0');
    return field;
}

inline std::string list(const std::string& type, const std::string& chunks) {
    return chunk("LIST", type + chunks);
}

}  // namespace sf2

// The SoundFont file's bytes.
inline std::string sineSoundFont() {
    using namespace sf2;
    constexpr uint32_t kFrames = 1000, kRate = 44100;  // 10 cycles of 100 frames
    std::string samples;
    // The 46 silent frames after the sine pad the sample data past the sample's end, as the
    // SoundFont format asks.
    for (uint32_t i = 0; i < kFrames + 46; ++i) {
        const double value = i < kFrames ? 16000 * std::sin(2 * M_PI * i / 100.0) : 0;
        // Rounding to int16 and then reinterpreting as uint16 hands le16 the two's-complement
        // bits, so -16000 is written as 0xC180.
        samples += le16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(value))));
    }
    const std::string info = chunk("ifil", le16(2) + le16(1)) + chunk("isng", std::string("EMU8000\0", 8)) +
                             chunk("INAM", std::string("test\0\0", 6));
    // A preset record followed by its closing record; the closing record's bag index of 1 marks
    // where the preset's bag list ends.
    const std::string phdr = name20("sine") + le16(0) + le16(0) + le16(0) + le32(0) + le32(0) + le32(0) +
                             name20("EOP") + le16(0) + le16(0) + le16(1) + le32(0) + le32(0) + le32(0);
    const std::string pbag = le16(0) + le16(0) + le16(1) + le16(0);
    const std::string pgen = le16(41) + le16(0) + le16(0) + le16(0);  // instrument 0
    const std::string inst = name20("sine") + le16(0) + name20("EOI") + le16(1);
    // The closing bag starts at generator 3, so the first three igen entries form the one zone and
    // the final zero pair closes the list.
    const std::string ibag = le16(0) + le16(0) + le16(3) + le16(0);
    const std::string igen = le16(58) + le16(69) +  // root key 69
                             le16(54) + le16(1) +   // loop continuously
                             le16(53) + le16(0) +   // sample 0
                             le16(0) + le16(0);
    // The loop runs from frame 100 to 900, exactly eight 100-frame cycles, so the wave joins up
    // without a step where it wraps.
    const std::string shdr = name20("sine") + le32(0) + le32(kFrames) + le32(100) + le32(900) + le32(kRate) +
                             std::string("\x45\x00", 2) + le16(0) + le16(1) + name20("EOS") + le32(0) + le32(0) +
                             le32(0) + le32(0) + le32(0) + std::string(2, '\0') + le16(0) + le16(0);
    const std::string terminalMod(10, '\0');
    const std::string pdta = chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", terminalMod) +
                             chunk("pgen", pgen) + chunk("inst", inst) + chunk("ibag", ibag) +
                             chunk("imod", terminalMod) + chunk("igen", igen) + chunk("shdr", shdr);
    return chunk("RIFF", "sfbk" + list("INFO", info) + list("sdta", chunk("smpl", samples)) + list("pdta", pdta));
}

}  // namespace testing_support
