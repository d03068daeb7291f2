/*
 * Turns a song and a start point into a PlayPlan. Positions are compared in fine ticks, file ticks
 * × 768 against music time × division, so no division rounds them. TempoClock converts fine ticks
 * to seconds along the tempo map, and seconds times the rate give sample offsets from the start
 * point.
 */
#include "sound/play_plan.h"

namespace sound {
namespace {

// Seconds from the song's start to a point given in "fine" ticks (file ticks × 768, or music time
// × division), walking the tempo map; each call must name a point no earlier than the last.
class TempoClock {
public:
    explicit TempoClock(const MidiSong& song) : song_(song) {}

    double secondsAt(int64_t fine) {
        const auto& tempos = song_.tempos;
        // Tempo changes at or before the target are applied in order, each closing the span spent
        // at the old tempo.
        while (next_ < tempos.size() && static_cast<int64_t>(tempos[next_].tick) * kMusicTicksPerQuarter <= fine) {
            const int64_t changeAt = static_cast<int64_t>(tempos[next_].tick) * kMusicTicksPerQuarter;
            seconds_ += secondsOver(changeAt - fine_);
            fine_ = changeAt;
            tempo_ = tempos[next_++].microsPerQuarter;
        }
        return seconds_ + secondsOver(fine - fine_);
    }

private:
    double secondsOver(int64_t fineTicks) const {
        // At division 480 and 500000 µs a quarter, one quarter is 480 × 768 fine ticks: 480 × 768
        // × 500000 / (1e6 × 768 × 480) = 0.5 s.
        return static_cast<double>(fineTicks) * tempo_ / (1e6 * kMusicTicksPerQuarter * song_.division);
    }

    const MidiSong& song_;
    size_t next_ = 0;
    int64_t fine_ = 0;
    double seconds_ = 0;
    uint32_t tempo_ = MidiSong::kDefaultTempo;
};

bool carriesState(const MidiEvent& event) {
    // This covers controllers, programs, channel pressure, pitch bend and system-exclusive
    // messages. Notes and polyphonic pressure, below 0xB0, are left out.
    return event.systemExclusive() || event.kind() >= 0xB0;
}

}  // namespace

bool insideSong(const MidiSong& song, int32_t startPoint) {
    return startPoint >= 0 &&
           static_cast<int64_t>(startPoint) * song.division < static_cast<int64_t>(song.length) * kMusicTicksPerQuarter;
}

std::shared_ptr<const PlayPlan> planPlay(std::shared_ptr<const MidiSong> song, int32_t startPoint, uint32_t rate) {
    if (song->length == 0) return nullptr;
    auto plan = std::make_shared<PlayPlan>();
    const int64_t startFine = static_cast<int64_t>(startPoint) * song->division;
    uint16_t programBeforeStart = 0;
    for (const MidiEvent& event : song->events) {
        if (event.systemExclusive()) continue;
        const uint8_t channel = event.channel();
        // The masks cover the whole song, including events after the start. Controllers 120 and up
        // are channel-mode messages and are not tracked.
        plan->usedChannels |= 1 << channel;
        if (event.kind() == 0xB0 && event.data1 < 120) plan->touchedControllers[channel].set(event.data1);
    }

    TempoClock clock(*song);
    const double startSeconds = clock.secondsAt(startFine);
    size_t index = 0;
    for (; index < song->events.size(); ++index) {
        const MidiEvent& event = song->events[index];
        // Events before the start are not played; only the state they carry is kept, in order.
        if (static_cast<int64_t>(event.tick) * kMusicTicksPerQuarter >= startFine) break;
        if (!carriesState(event)) continue;
        plan->stateEvents.push_back(event);
        if (event.kind() == 0xC0) programBeforeStart |= 1 << event.channel();
    }
    plan->firstEvent = index;
    plan->eventSamples.reserve(song->events.size() - index);
    for (; index < song->events.size(); ++index) {
        const int64_t fine = static_cast<int64_t>(song->events[index].tick) * kMusicTicksPerQuarter;
        plan->eventSamples.push_back((clock.secondsAt(fine) - startSeconds) * rate);
    }
    plan->passSamples =
        (clock.secondsAt(static_cast<int64_t>(song->length) * kMusicTicksPerQuarter) - startSeconds) * rate;
    // Channels with no program change before the start get program 0 at each pass.
    plan->defaultProgramChannels = plan->usedChannels & ~programBeforeStart;
    plan->song = std::move(song);
    return plan;
}

}  // namespace sound
