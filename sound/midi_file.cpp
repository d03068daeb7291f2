/*
 * Parses a standard MIDI file into one MidiSong. readMidiFile checks the header, walks the chunks
 * with sizes clamped to the bytes present, and hands each MTrk body to readTrack through a
 * bounds-checked Reader. readTrack appends events, system-exclusive bytes and tempo changes, and
 * returns the tick where the track ended. The song's length is the latest such tick, and events
 * and tempos are then stably sorted by tick.
 */
#include "sound/midi_file.h"

#include <algorithm>
#include <cstring>

namespace sound {
namespace {

constexpr uint32_t kLastTick = 0x7FFFFFFF;

class Reader {
public:
    Reader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}

    bool done() const { return at_ >= end_; }
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    const uint8_t* position() const { return at_; }

    bool byte(uint8_t& value) {
        if (done()) return false;
        value = *at_++;
        return true;
    }
    bool skip(size_t count) {
        if (count > left()) return false;
        at_ += count;
        return true;
    }
    // A variable-length quantity of at most 4 bytes.
    bool quantity(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t next;
            if (!byte(next)) return false;
            // Each byte gives seven bits, most significant first, and a clear top bit ends the
            // quantity. Bytes 0x83 0x60 give 3 × 128 + 96 = 480; a fifth byte is refused.
            value = value << 7 | (next & 0x7F);
            if (!(next & 0x80)) return true;
        }
        return false;
    }

private:
    const uint8_t* at_;
    const uint8_t* end_;
};

uint32_t bigEndian(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | at[i];
    return value;
}

int dataBytes(uint8_t status) {
    const uint8_t kind = status & 0xF0;
    // Program change and channel pressure carry one data byte; the other channel messages carry
    // two.
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// Appends one track's events (in file order) and tempo changes; returns where the track ends.
uint32_t readTrack(Reader track, MidiSong& song) {
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!track.done()) {
        uint32_t delta;
        // Comparing against the room left keeps tick + delta from overflowing: at tick 0x7FFFFFF0
        // only 0xF is left, so a delta of 0x20 ends the track.
        if (!track.quantity(delta) || delta > kLastTick - tick) break;
        const uint32_t at = tick + delta;
        uint8_t status;
        if (!track.byte(status)) break;
        if (status < 0xF0) {
            // A data byte where a status belongs repeats the last channel status.
            uint8_t data[2] = {};
            int read = 0;
            if (status < 0x80) {
                if (running == 0) break;
                data[read++] = status;
                status = running;
            }
            running = status;
            while (read < dataBytes(status) && track.byte(data[read])) ++read;
            if (read < dataBytes(status)) break;
            // Data bytes are masked to 7 bits, and the unused second byte of a one-byte message
            // stays 0.
            song.events.push_back(
                {at, status, static_cast<uint8_t>(data[0] & 0x7F), static_cast<uint8_t>(data[1] & 0x7F)});
        } else if (status == 0xF0 || status == 0xF7) {
            // System-exclusive and meta events cancel running status.
            running = 0;
            uint32_t size;
            if (!track.quantity(size) || size > track.left()) break;
            const uint8_t* bytes = track.position();
            track.skip(size);
            // A closing F7 is not stored. F7 escape packets are recorded as F0 events like any
            // other.
            if (size > 0 && bytes[size - 1] == 0xF7) --size;
            MidiEvent event{at, 0xF0};
            event.sysexStart = static_cast<uint32_t>(song.sysex.size());
            event.sysexSize = size;
            song.sysex.insert(song.sysex.end(), bytes, bytes + size);
            song.events.push_back(event);
        } else if (status == 0xFF) {
            running = 0;
            uint8_t type;
            uint32_t size;
            if (!track.byte(type) || !track.quantity(size) || size > track.left()) break;
            const uint8_t* bytes = track.position();
            track.skip(size);
            // Meta events still advance time, so a trailing meta event counts toward the track's
            // end.
            tick = at;
            if (type == 0x2F) return tick;
            if (type == 0x51 && size == 3) {
                const uint32_t tempo = bigEndian(bytes, 3);
                if (tempo > 0) song.tempos.push_back({at, tempo});
            }
            continue;
        } else {
            break;  // system common and real-time messages have no place in a file
        }
        tick = at;
    }
    return tick;
}

}  // namespace

std::optional<MidiSong> readMidiFile(std::span<const uint8_t> bytes) {
    const uint8_t* const end = bytes.data() + bytes.size();
    // The minimum of fourteen bytes covers the 8-byte chunk header and the 6 header bytes read
    // below.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0) return std::nullopt;
    const uint32_t headerSize = bigEndian(bytes.data() + 4, 4);
    const uint32_t format = bigEndian(bytes.data() + 8, 2);
    const uint32_t trackCount = bigEndian(bytes.data() + 10, 2);
    const uint32_t division = bigEndian(bytes.data() + 12, 2);
    // A set top bit in division means SMPTE time, which is refused.
    if (headerSize < 6 || format > 1 || division == 0 || (division & 0x8000)) return std::nullopt;

    MidiSong song;
    song.division = static_cast<uint16_t>(division);
    // Chunks start after the header's declared size, clamped to the file; an oversized value just
    // leaves no track to read.
    size_t offset = 8 + static_cast<size_t>(std::min<uint64_t>(headerSize, bytes.size()));
    for (uint32_t tracksRead = 0; tracksRead < trackCount && offset + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + offset;
        // A chunk claiming more than the file holds is cut at the end of the file.
        const size_t size = std::min<size_t>(bigEndian(chunk + 4, 4), end - (chunk + 8));
        if (std::memcmp(chunk, "MTrk", 4) == 0) {
            song.length = std::max(song.length, readTrack(Reader(chunk + 8, chunk + 8 + size), song));
            ++tracksRead;
        }
        offset += 8 + size;
    }
    // Tracks were read one after another: a stable order by time keeps tracks in file order at
    // equal times.
    std::stable_sort(song.events.begin(), song.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    std::stable_sort(song.tempos.begin(), song.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return song;
}

}  // namespace sound
