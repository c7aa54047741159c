"""A small standard-library synthesiser: oscillators, envelopes, noise and a mixer writing 16-bit
mono WAV files."""

import math
import random
import struct
import wave

TAU = 2 * math.pi


class Buffer:
    def __init__(self, seconds, rate=44100):
        self.rate = rate
        self.data = [0.0] * int(round(seconds * rate))

    def __len__(self):
        return len(self.data)

    def add(self, samples, start=0.0, gain=1.0, wrap=False):
        i0 = int(round(start * self.rate))
        n = len(self.data)
        d = self.data
        for j, v in enumerate(samples):
            i = i0 + j
            if i >= n:
                if not wrap:
                    break
                i %= n  # loop tails spill into the start so the loop is seamless
            d[i] += v * gain

    def normalise(self, peak=0.89):
        m = max(1e-9, max(abs(v) for v in self.data))
        k = peak / m
        self.data = [v * k for v in self.data]

    def fade(self, fin=0.003, fout=0.01):
        n = len(self.data)
        a, b = int(fin * self.rate), int(fout * self.rate)
        for i in range(min(a, n)):
            self.data[i] *= i / a
        for i in range(min(b, n)):
            self.data[n - 1 - i] *= i / b

    def write(self, path):
        frames = bytearray()
        for v in self.data:
            frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(bytes(frames))
        return len(self.data) / self.rate


def env_adsr(n, rate, a, d, s, r, hold=None):
    """Attack, decay, sustain level, release; hold = seconds before the release (default: fill)."""
    out = [0.0] * n
    A, D, R = int(a * rate), int(d * rate), int(r * rate)
    H = n - R if hold is None else int(hold * rate)
    for i in range(n):
        if i < A:
            v = i / max(1, A)
        elif i < A + D:
            v = 1 - (1 - s) * (i - A) / max(1, D)
        elif i < H:
            v = s
        else:
            v = s * max(0.0, 1 - (i - H) / max(1, R))
        out[i] = v
    return out


def tone(freq, seconds, rate=44100, wave_="sine", a=0.005, d=0.05, s=0.6, r=0.1, vib=0.0, vib_rate=5.0, glide=None, harmonics=None):
    """One note. freq may glide to `glide` over the note; harmonics: list of (multiple, gain)."""
    n = int(seconds * rate)
    env = env_adsr(n, rate, a, d, s, r)
    out = [0.0] * n
    ph = 0.0
    harm = harmonics or [(1, 1.0)]
    for i in range(n):
        t = i / rate
        f = freq if glide is None else freq + (glide - freq) * (i / n)
        if vib:
            f *= 1 + vib * math.sin(TAU * vib_rate * t)
        ph += f / rate
        x = ph % 1.0
        if wave_ == "sine":
            v = sum(g * math.sin(TAU * m * ph) for m, g in harm)
        elif wave_ == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif wave_ == "tri":
            v = 4 * abs(x - 0.5) - 1
        elif wave_ == "saw":
            v = 2 * x - 1
        else:
            v = 0.0
        out[i] = v * env[i]
    return out


def noise(seconds, rate=44100, a=0.001, d=0.05, s=0.0, r=0.05, lowpass=1.0, seed=1):
    """Enveloped white noise through a one-pole low-pass (lowpass in 0..1, 1 = open)."""
    rnd = random.Random(seed)
    n = int(seconds * rate)
    env = env_adsr(n, rate, a, d, s, r)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1, 1) - y)
        out[i] = y * env[i]
    return out


def lowpass(samples, k):
    y = 0.0
    out = []
    for v in samples:
        y += k * (v - y)
        out.append(y)
    return out


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)
