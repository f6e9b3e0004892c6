#!/usr/bin/env bash
# The window's sound through a real audio device path: the game plays under
# Xvfb with SDL's disk audio driver, which writes the device's stream to a
# file at the real pace. Real key presses choose a mode (its cue is the
# first sound, the music being off) and serve with a swing; in the stream
# the swing's cue must start within 50 ms of where its frame, counted from
# the choice's frame in the game's own recording, puts it. A pause and its
# end, between frames, are heard too. The device opens only once the first
# picture is on the screen, and the first frame's sound (the title's music)
# still comes first in the stream, sample for sample as a headless run
# writes it. Then, with the dummy driver and with
# a driver that does not exist, the game plays silent without a word on
# stderr.
#
# usage: sound_window_test.sh PATH/TO/pomute
# Exits 77 (skipped) when the X tools are not installed.
set -uo pipefail

game=${1:?usage: sound_window_test.sh PATH/TO/pomute}
[[ -x $game ]] || { echo "FAIL: $game is not an executable" >&2; exit 1; }
game=$(realpath -- "$game")
readonly frames=300  # about 5.1 s
source "$(dirname -- "${BASH_SOURCE[0]}")/xvfb_support.sh"
start_display

(cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/stream.raw" exec timeout 60 "$game" \
  --frames "$frames" --seed 5 --music-volume 0 --record "$work/keys.txt") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
hold z 0.1    # the normal stages: the choice's cue, then the start banner's
sleep 1.6     # the start banner stands 50 frames
hold x 0.1    # the serve, with a swing
finish
[[ -s $work/stream.raw ]] || fail "the disk driver wrote no stream"
[[ -s $work/keys.txt ]] || fail "the game wrote no recording"

"$python" - "$work/keys.txt" "$work/stream.raw" <<'PY' || fail "the swing's cue is not where its frame is"
import struct, sys

# The frames on which Z and then X were first read, from the recording.
frame = 0
first = {}
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.split("#")[0].split()
    if not line:
        continue
    count, keys = int(line[0]), line[1:]
    for key in ("Z", "X"):
        if keys and key in keys[0].split("+") and key not in first:
            first[key] = frame
    frame += count
if "Z" not in first or "X" not in first:
    sys.exit(f"  the recording does not hold both presses: {first}")

data = open(sys.argv[2], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
rate, per_frame, loud = 48000, 816, 300

def onset(start, quiet_before=0):
    """The first loud sample from `start` on that follows `quiet_before` quiet samples."""
    quiet = 0
    for i in range(start, len(samples)):
        if abs(samples[i]) > loud:
            if quiet >= quiet_before:
                return i
            quiet = 0
        else:
            quiet += 1
    return None

choice = onset(0)
if choice is None:
    sys.exit("  the stream is silent")
swing = onset(choice + rate // 4, quiet_before=rate // 5)
if swing is None:
    sys.exit("  no sound in the stream after the choice's cues")
expected = choice + (first["X"] - first["Z"]) * per_frame
off_ms = (swing - expected) * 1000 / rate
print(f"  choice at frame {first['Z']}, swing at frame {first['X']}; in the stream {choice / rate:.3f} s and "
      f"{swing / rate:.3f} s: the swing's cue {off_ms:+.1f} ms from its frame")
if abs(off_ms) > 50:
    sys.exit("  more than 50 ms off")
PY

# --- A pause and its end are heard though no frame runs meanwhile: the
# pause's cue when P pauses, the resume's when P resumes, as far apart in
# the stream as the presses were.
(cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/paused.raw" exec timeout 60 "$game" \
  --frames 150 --seed 5 --music-volume 0) >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
find_window
timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the keyboard focus"
sleep 0.3
hold z 0.1    # into the normal stages
sleep 1.2     # their cues die away
paused_at=$(date +%s%N)
hold p 0.1
sleep 1.0
resumed_at=$(date +%s%N)
hold p 0.1
finish
"$python" - "$work/paused.raw" $(((resumed_at - paused_at) / 1000000)) <<'PY' || fail "the pause's cues are not in the stream"
import struct, sys

data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
apart_ms = int(sys.argv[2])
rate, loud = 48000, 300
# The starts of the sounds that follow at least 0.3 s of quiet.
starts, quiet = [], rate
for i, v in enumerate(samples):
    if abs(v) > loud:
        if quiet >= rate * 3 // 10:
            starts.append(i)
        quiet = 0
    else:
        quiet += 1
if len(starts) != 3:
    sys.exit(f"  the stream has {len(starts)} sounds after quiet, not 3 (the choice, the pause, the resume): "
             f"{[round(s / rate, 3) for s in starts]}")
heard_ms = (starts[2] - starts[1]) * 1000 / rate
print(f"  the pause's and the resume's cues {heard_ms:.0f} ms apart; the presses {apart_ms} ms")
if abs(heard_ms - apart_ms) > 150:
    sys.exit("  more than 150 ms off")
PY

# --- The first frame's sound, made before the device opened, is the first
# heard: after the silence the device starts with, the same samples as the
# headless run's first frame, from its first sound on.
(cd "$work" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/first.raw" exec timeout 60 "$game" \
  --frames 20 --seed 5) >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
finish
(cd "$work" && exec timeout 60 "$game" --headless --frames 20 --seed 5 --audio-out "$work/first.wav") \
  >"$work/game.out" 2>"$work/game.err" || fail "the headless run could not write its sound"
"$python" - "$work/first.raw" "$work/first.wav" <<'PY' || fail "the first frame's sound is not the first heard"
import struct, sys

def samples(data):
    return struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])

stream = samples(open(sys.argv[1], "rb").read())
wav = open(sys.argv[2], "rb").read()
written = samples(wav[wav.find(b"data") + 8:])
per_frame = 816
begins = next((i for i, v in enumerate(written[:per_frame]) if v != 0), None)
if begins is None:
    sys.exit("  the headless run's first frame is silent: nothing to compare")
first = written[begins:per_frame]
heard = next((i for i, v in enumerate(stream) if v != 0), None)
if heard is None:
    sys.exit("  the stream is silent")
if stream[heard:heard + len(first)] != first:
    sys.exit("  the stream does not begin with the first frame's sound")
print(f"  the first frame's sound is the first heard, after {heard} samples of silence")
PY

# --- No device to speak of: silent, and nothing said.
for driver in dummy no-such-driver; do
  (cd "$work" && SDL_AUDIODRIVER=$driver exec timeout 30 "$game" --frames 30) >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
  finish
  [[ ! -s $work/game.err ]] || fail "with SDL_AUDIODRIVER=$driver the game said something"
done
echo "PASS: the swing's cue came on time from the disk driver, the pause and the resume were heard, the first frame's sound came first; no device meant silence without a word"
