#!/usr/bin/env python3
"""Writes Duskmere's sound effects and match music into content/sounds/ with the clip
catalogue clips.json (read by calyx::AudioClipCatalogue).

    python3 tools/sounds/generate.py              # from the repository root
    python3 tools/sounds/generate.py --out DIR    # somewhere else, to compare

Standard library only; deterministic (fixed seeds), so a rerun gives the same files."""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from synth import Buffer, tone, noise, lowpass, midi  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "sounds")
clips = []

# The clip name the game looks up for each generated file.
NAMES = {
    "snore": "Bodrin/Snore", "snore_loop": "Bodrin/SnoreLoop", "poke_1": "Bodrin/Poke/1", "poke_2": "Bodrin/Poke/2",
    "ring_tick": "Rings/Tick", "slot_open": "Rings/SlotOpen",
    "missile_blast": "Towers/Missile/Blast", "tower_build": "Towers/Build", "tower_upgrade": "Towers/Upgrade",
    "tower_destroy": "Towers/Destroy", "tower_inhibit": "Towers/Inhibit",
    "hit": "Enemies/Hit", "hit_armour": "Enemies/HitArmour",
    "enemy_death": "Enemies/Death/1", "enemy_death_2": "Enemies/Death/2", "enemy_death_3": "Enemies/Death/3",
    "battle_cry": "Enemies/BattleCry/1", "battle_cry_2": "Enemies/BattleCry/2",
    "shield": "Enemies/Shield", "freeze": "Enemies/Freeze", "slow": "Enemies/Slow",
    "ghost_vanish": "Enemies/GhostVanish", "ghost_appear": "Enemies/GhostAppear", "split": "Enemies/Split",
    "spit": "Enemies/Spit", "leader_effect": "Enemies/LeaderEffect", "land": "Enemies/Land",
    "life_up": "Match/LifeUp", "life_lost": "Match/LifeLost", "coin": "Match/Coins", "wave_warning": "Match/WaveStart",
    "victory": "Match/Success", "defeat": "Match/GameOver", "ui_click": "UI/Click",
    "bonus_spawn": "Bonus/Spawn", "bonus_hit": "Bonus/Hit", "bonus_steps": "Bonus/Steps",
    "music_match": "Music/Match",
}
for tower in ("Base", "Power", "Bubble", "Ice", "Wave", "Oil", "Missile", "Laser", "Zapper"):
    NAMES["shot_" + tower] = "Towers/%s/Shot" % tower

# Clips with no recorded file yet, synthesised from one wave when played.
SYNTH = [
    ("Music/Menu", "triangle", 220, 0.4, 48.0),
    ("UI/Back", "square", 800, 0.3, 0.06),
    ("Rings/Snap", "sine", 660, 0.5, 0.12),
    ("Rings/Grab", "sine", 440, 0.4, 0.08),
    ("Enemies/ReachCenter", "saw", 110, 0.6, 0.5),
    ("Match/Pause", "sine", 392, 0.4, 0.1),
]

# Groups of interchangeable clips, one picked per play; a group never has a clip's name.
VARIANTS = {
    "Bodrin/Poke": {"selection": "Random", "clips": ["Bodrin/Poke/1", "Bodrin/Poke/2"]},
    "Enemies/BattleCry": {"selection": "Random", "clips": ["Enemies/BattleCry/1", "Enemies/BattleCry/2"]},
    "Enemies/Death": {"selection": "RoundRobin", "clips": ["Enemies/Death/1", "Enemies/Death/2", "Enemies/Death/3"]},
}


def add_clip(stem, seconds, loop, volume):
    clips.append({"name": NAMES[stem], "file": "sounds/" + stem + ".wav", "length": round(seconds, 4),
                  "loop": loop, "volume": volume})


def emit(name, buf, volume=0.8, loop=False, fade=True):
    if fade and not loop:
        buf.fade()
    buf.normalise(0.89)
    seconds = buf.write(os.path.join(OUT, name + ".wav"))
    add_clip(name, seconds, loop, volume)


def sfx(seconds):
    return Buffer(seconds, 44100)


# --- Bodrin -------------------------------------------------------------------------------

def snore(seconds, seed):
    b = sfx(seconds)
    # breathing in: a soft rising noise; breathing out: a low buzzing rumble with a whistle
    b.add(noise(seconds * 0.4, a=seconds * 0.3, d=0.05, s=0.3, r=0.1, lowpass=0.06, seed=seed), 0.0, 0.6)
    n = int(seconds * 0.5 * 44100)
    rumble = tone(70, seconds * 0.5, wave_="saw", a=0.08, d=0.1, s=0.8, r=0.25, vib=0.12, vib_rate=28)
    b.add(lowpass(rumble, 0.08), seconds * 0.42, 0.9)
    b.add(tone(900, seconds * 0.35, a=0.1, d=0.05, s=0.5, r=0.15, glide=620), seconds * 0.5, 0.05)
    del n
    return b


def bodrin_sounds():
    emit("snore", snore(1.0, 3), volume=0.5)
    loop = Buffer(3.0)
    loop.add(snore(1.6, 5).data, 0.0)
    emit("snore_loop", loop, volume=0.5, loop=True)
    for i, (f0, f1) in enumerate(((520, 760), (400, 300))):
        b = sfx(0.35)
        b.add(tone(f0, 0.3, wave_="tri", a=0.01, d=0.05, s=0.7, r=0.1, glide=f1, vib=0.03, vib_rate=9), 0, 0.8)
        emit("poke_%d" % (i + 1), b, volume=0.7)


# --- Rings, slots, towers -------------------------------------------------------------------

def ring_sounds():
    b = sfx(0.06)
    b.add(noise(0.05, d=0.02, r=0.02, lowpass=0.5, seed=7), 0, 0.6)
    b.add(tone(2400, 0.04, a=0.001, d=0.02, s=0.1, r=0.01), 0, 0.5)
    emit("ring_tick", b, volume=0.5)
    b = sfx(0.7)
    for i, n in enumerate((72, 76, 79, 84)):
        b.add(tone(midi(n), 0.35, a=0.005, d=0.1, s=0.3, r=0.2, harmonics=[(1, 1), (2, 0.3)]), i * 0.07, 0.5)
    emit("slot_open", b, volume=0.6)


def shots():
    b = sfx(0.18)  # Base: a soft pop
    b.add(tone(300, 0.15, a=0.001, d=0.05, s=0.2, r=0.08, glide=120), 0, 0.9)
    b.add(noise(0.06, d=0.03, r=0.02, lowpass=0.3, seed=11), 0, 0.5)
    emit("shot_Base", b, volume=0.55)
    b = sfx(0.35)  # Power: a heavier thump with a glowing tail
    b.add(tone(180, 0.3, a=0.001, d=0.1, s=0.3, r=0.15, glide=60), 0, 1.0)
    b.add(tone(660, 0.25, a=0.01, d=0.1, s=0.2, r=0.1, glide=880), 0.02, 0.2)
    b.add(noise(0.1, d=0.05, r=0.04, lowpass=0.2, seed=12), 0, 0.6)
    emit("shot_Power", b, volume=0.6)
    b = sfx(0.3)  # Bubble: a rising bloop
    b.add(tone(280, 0.22, a=0.005, d=0.05, s=0.6, r=0.08, glide=900), 0, 0.8)
    b.add(tone(1200, 0.06, a=0.002, d=0.03, s=0.2, r=0.02), 0.2, 0.3)
    emit("shot_Bubble", b, volume=0.55)
    b = sfx(0.4)  # Ice: a glassy chime
    for m, g in ((2093, 0.5), (3136, 0.35), (4186, 0.2)):
        b.add(tone(m, 0.35, a=0.001, d=0.1, s=0.2, r=0.2), 0, g)
    b.add(noise(0.08, d=0.04, r=0.03, lowpass=0.9, seed=13), 0, 0.2)
    emit("shot_Ice", b, volume=0.5)
    b = sfx(0.9)  # Wave: a slow swelling whoosh
    b.add(noise(0.85, a=0.25, d=0.2, s=0.5, r=0.35, lowpass=0.05, seed=14), 0, 0.9)
    b.add(tone(110, 0.85, a=0.2, d=0.2, s=0.6, r=0.35, vib=0.02, vib_rate=3), 0, 0.5)
    emit("shot_Wave", b, volume=0.55)
    b = sfx(0.35)  # Oil: a glug
    for i, f0 in enumerate((160, 120)):
        b.add(tone(f0, 0.12, a=0.005, d=0.05, s=0.4, r=0.05, glide=f0 * 1.8), i * 0.12, 0.8)
    emit("shot_Oil", b, volume=0.55)
    b = sfx(0.6)  # Missile: hiss of a launch
    b.add(noise(0.55, a=0.01, d=0.15, s=0.4, r=0.3, lowpass=0.4, seed=15), 0, 0.7)
    b.add(tone(200, 0.5, a=0.01, d=0.1, s=0.4, r=0.2, glide=500), 0, 0.3)
    emit("shot_Missile", b, volume=0.55)
    b = sfx(0.55)  # Laser: a bright hum
    b.add(tone(880, 0.5, wave_="saw", a=0.02, d=0.05, s=0.7, r=0.1, vib=0.01, vib_rate=30), 0, 0.25)
    b.add(tone(1760, 0.5, a=0.02, d=0.05, s=0.6, r=0.1), 0, 0.3)
    emit("shot_Laser", b, volume=0.4)
    b = sfx(0.4)  # Zapper: crackle
    for i in range(6):
        b.add(noise(0.03, d=0.015, r=0.01, lowpass=0.9, seed=20 + i), i * 0.05 + (i % 2) * 0.01, 0.8)
    b.add(tone(120, 0.35, wave_="square", a=0.005, d=0.05, s=0.3, r=0.1), 0, 0.15)
    emit("shot_Zapper", b, volume=0.45)
    b = sfx(0.7)  # missile blast
    b.add(noise(0.65, a=0.001, d=0.2, s=0.2, r=0.4, lowpass=0.15, seed=30), 0, 1.0)
    b.add(tone(80, 0.5, a=0.001, d=0.2, s=0.2, r=0.2, glide=40), 0, 0.8)
    emit("missile_blast", b, volume=0.6)
    b = sfx(0.5)
    for i, n in enumerate((60, 67)):
        b.add(tone(midi(n), 0.25, wave_="tri", a=0.005, d=0.1, s=0.4, r=0.1), i * 0.1, 0.6)
    b.add(noise(0.1, d=0.05, r=0.04, lowpass=0.2, seed=31), 0, 0.5)
    emit("tower_build", b, volume=0.6)
    b = sfx(0.8)
    for i, n in enumerate((67, 71, 74, 79)):
        b.add(tone(midi(n), 0.35, a=0.005, d=0.1, s=0.4, r=0.2, harmonics=[(1, 1), (3, 0.2)]), i * 0.09, 0.5)
    emit("tower_upgrade", b, volume=0.6)
    b = sfx(0.6)
    b.add(noise(0.55, a=0.001, d=0.15, s=0.2, r=0.3, lowpass=0.2, seed=32), 0, 0.8)
    b.add(tone(220, 0.4, wave_="tri", a=0.005, d=0.1, s=0.3, r=0.2, glide=90), 0, 0.5)
    emit("tower_destroy", b, volume=0.6)
    b = sfx(0.6)
    b.add(tone(300, 0.5, wave_="square", a=0.01, d=0.1, s=0.3, r=0.2, glide=150, vib=0.05, vib_rate=12), 0, 0.3)
    emit("tower_inhibit", b, volume=0.5)


# --- Enemies ----------------------------------------------------------------------------------

def enemy_sounds():
    b = sfx(0.12)
    b.add(noise(0.1, d=0.04, r=0.04, lowpass=0.35, seed=40), 0, 0.9)
    b.add(tone(240, 0.08, a=0.001, d=0.03, s=0.2, r=0.03, glide=160), 0, 0.5)
    emit("hit", b, volume=0.45)
    b = sfx(0.15)
    b.add(tone(1500, 0.12, wave_="tri", a=0.001, d=0.05, s=0.2, r=0.05), 0, 0.4)
    b.add(noise(0.05, d=0.02, r=0.02, lowpass=0.8, seed=41), 0, 0.4)
    emit("hit_armour", b, volume=0.4)
    for i, (f0, f1) in enumerate(((600, 200), (480, 150), (700, 260))):
        b = sfx(0.45)
        b.add(tone(f0, 0.35, wave_="tri", a=0.005, d=0.05, s=0.6, r=0.15, glide=f1, vib=0.04, vib_rate=14), 0, 0.6)
        b.add(noise(0.25, a=0.05, d=0.1, s=0.2, r=0.1, lowpass=0.1, seed=42 + i), 0.15, 0.4)
        emit("enemy_death" if i == 0 else "enemy_death_%d" % (i + 1), b, volume=0.55)
    b = sfx(1.3)  # boss battle cry: a low growl with a horn above
    growl = tone(90, 1.2, wave_="saw", a=0.1, d=0.2, s=0.8, r=0.4, vib=0.08, vib_rate=22, glide=70)
    b.add(lowpass(growl, 0.1), 0, 1.0)
    b.add(tone(midi(57), 1.0, wave_="saw", a=0.15, d=0.2, s=0.6, r=0.4, vib=0.01, vib_rate=5), 0.1, 0.25)
    b.add(tone(midi(64), 0.9, wave_="saw", a=0.15, d=0.2, s=0.6, r=0.4, vib=0.01, vib_rate=5), 0.2, 0.2)
    emit("battle_cry", b, volume=0.8)
    b = sfx(1.0)
    b.add(lowpass(tone(120, 0.9, wave_="saw", a=0.05, d=0.2, s=0.7, r=0.3, vib=0.1, vib_rate=18, glide=180), 0.12), 0, 1.0)
    emit("battle_cry_2", b, volume=0.8)
    b = sfx(0.5)
    b.add(tone(300, 0.45, wave_="sine", a=0.05, d=0.1, s=0.7, r=0.2, vib=0.2, vib_rate=30), 0, 0.5)
    b.add(tone(1200, 0.4, a=0.05, d=0.1, s=0.4, r=0.2, glide=1600), 0, 0.3)
    emit("shield", b, volume=0.5)
    b = sfx(0.6)
    for i, m in enumerate((2637, 3520, 2093)):
        b.add(tone(m, 0.3, a=0.001, d=0.1, s=0.1, r=0.15), i * 0.05, 0.4)
    b.add(noise(0.2, a=0.01, d=0.1, s=0.1, r=0.08, lowpass=0.9, seed=50), 0, 0.2)
    emit("freeze", b, volume=0.5)
    b = sfx(0.5)
    for i in range(3):
        b.add(tone(500 + i * 120, 0.12, a=0.005, d=0.04, s=0.3, r=0.05, glide=800 + i * 150), i * 0.11, 0.5)
    emit("slow", b, volume=0.45)
    b = sfx(0.7)
    b.add(noise(0.6, a=0.05, d=0.2, s=0.3, r=0.25, lowpass=0.08, seed=51), 0, 0.8)
    b.add(tone(500, 0.5, a=0.1, d=0.1, s=0.5, r=0.2, glide=1200), 0, 0.3)
    emit("ghost_vanish", b, volume=0.6)
    b = sfx(0.7)
    b.add(tone(1200, 0.5, a=0.1, d=0.1, s=0.5, r=0.2, glide=500), 0, 0.3)
    b.add(noise(0.6, a=0.2, d=0.2, s=0.3, r=0.15, lowpass=0.08, seed=52), 0, 0.7)
    emit("ghost_appear", b, volume=0.6)
    b = sfx(0.6)
    b.add(noise(0.5, a=0.001, d=0.2, s=0.1, r=0.2, lowpass=0.2, seed=53), 0, 0.9)
    b.add(tone(150, 0.4, a=0.001, d=0.1, s=0.3, r=0.2, glide=320), 0, 0.5)
    emit("split", b, volume=0.6)
    b = sfx(0.6)
    for i in range(3):
        b.add(tone(90, 0.15, wave_="tri", a=0.01, d=0.05, s=0.5, r=0.05, glide=60), i * 0.15, 0.7)
    emit("spit", b, volume=0.6)
    # a split part landing: a soft thump and a puff of dust
    b = sfx(0.4)
    b.add(tone(110, 0.25, wave_="tri", a=0.002, d=0.08, s=0.2, r=0.1, glide=55), 0, 0.8)
    b.add(noise(0.3, a=0.002, d=0.1, s=0.1, r=0.15, lowpass=0.1, seed=54), 0.01, 0.5)
    emit("land", b, volume=0.55)
    b = sfx(0.8)
    for i, n in enumerate((72, 76, 79)):
        b.add(tone(midi(n), 0.5, a=0.01, d=0.15, s=0.4, r=0.25), i * 0.08, 0.45)
    emit("life_up", b, volume=0.6)
    b = sfx(0.7)
    for i, n in enumerate((64, 60, 55)):
        b.add(tone(midi(n), 0.3, wave_="tri", a=0.005, d=0.1, s=0.4, r=0.12), i * 0.13, 0.6)
    emit("life_lost", b, volume=0.7)
    b = sfx(0.8)
    b.add(tone(midi(79), 0.7, a=0.02, d=0.2, s=0.5, r=0.3, vib=0.01, vib_rate=6), 0, 0.4)
    b.add(tone(midi(83), 0.6, a=0.02, d=0.2, s=0.5, r=0.3, vib=0.01, vib_rate=6), 0.1, 0.3)
    emit("leader_effect", b, volume=0.5)


# --- Economy, bonus and UI -------------------------------------------------------------------

def ui_sounds():
    b = sfx(0.3)
    b.add(tone(midi(88), 0.1, a=0.001, d=0.04, s=0.3, r=0.05, harmonics=[(1, 1), (2.76, 0.3)]), 0, 0.6)
    b.add(tone(midi(95), 0.2, a=0.001, d=0.06, s=0.3, r=0.12, harmonics=[(1, 1), (2.76, 0.3)]), 0.06, 0.6)
    emit("coin", b, volume=0.5)
    b = sfx(0.06)
    b.add(tone(1100, 0.05, a=0.001, d=0.02, s=0.2, r=0.02), 0, 0.6)
    b.add(noise(0.02, d=0.01, r=0.008, lowpass=0.6, seed=60), 0, 0.3)
    emit("ui_click", b, volume=0.5)
    b = sfx(0.9)
    for i in range(2):
        b.add(tone(midi(69), 0.3, wave_="square", a=0.01, d=0.05, s=0.5, r=0.1), i * 0.4, 0.2)
        b.add(tone(midi(76), 0.3, a=0.01, d=0.05, s=0.5, r=0.1), i * 0.4, 0.3)
    emit("wave_warning", b, volume=0.55)
    b = sfx(0.8)
    for i in range(4):
        b.add(tone(midi(84 + (i % 2) * 3), 0.15, a=0.005, d=0.05, s=0.3, r=0.06), i * 0.12, 0.4)
    emit("bonus_spawn", b, volume=0.5)
    b = sfx(0.5)
    for i, n in enumerate((84, 88, 91, 96)):
        b.add(tone(midi(n), 0.2, a=0.002, d=0.05, s=0.3, r=0.1), i * 0.05, 0.4)
    emit("bonus_hit", b, volume=0.55)
    b = sfx(1.0)
    for i in range(8):
        b.add(noise(0.06, d=0.03, r=0.02, lowpass=0.15, seed=70 + i), i * 0.125, 0.6)
    emit("bonus_steps", b, volume=0.35, loop=True)
    b = sfx(2.0)
    for i, n in enumerate((60, 64, 67, 72)):
        b.add(tone(midi(n), 1.4 - i * 0.2, wave_="tri", a=0.01, d=0.2, s=0.5, r=0.5), i * 0.16, 0.4)
        b.add(tone(midi(n + 12), 1.2 - i * 0.2, a=0.01, d=0.2, s=0.4, r=0.5), i * 0.16, 0.2)
    emit("victory", b, volume=0.7)
    b = sfx(2.0)
    for i, n in enumerate((67, 63, 60, 55)):
        b.add(tone(midi(n), 0.9, wave_="tri", a=0.02, d=0.2, s=0.5, r=0.4, vib=0.01, vib_rate=5), i * 0.3, 0.45)
    emit("defeat", b, volume=0.7)


# --- Match music: a slow dusk lullaby in A minor, 80 bpm, 16 bars, seamless loop -----------

def music():
    rate = 22050
    bpm = 80.0
    beat = 60.0 / bpm
    bars = 16
    b = Buffer(bars * 4 * beat, rate)
    # chords (root midi, minor/major third, fifth, added note) per bar
    prog = [(57, 60, 64, 67), (53, 57, 60, 64), (48, 52, 55, 59), (55, 59, 62, 65),
            (57, 60, 64, 71), (50, 53, 57, 60), (52, 56, 59, 62), (52, 56, 59, 64)]
    melody = [  # (beat offset within the 8-bar phrase, midi note, beats)
        (0, 76, 1.5), (1.5, 74, 0.5), (2, 72, 2), (4, 72, 1), (5, 69, 1), (6, 72, 2),
        (8, 71, 1.5), (9.5, 72, 0.5), (10, 74, 2), (12, 71, 3), (15, 67, 1),
        (16, 76, 1.5), (17.5, 77, 0.5), (18, 76, 2), (20, 74, 1), (21, 72, 1), (22, 69, 2),
        (24, 71, 1), (25, 72, 1), (26, 71, 1), (27, 68, 1), (28, 69, 4)]
    for half in range(2):
        for bar, chord in enumerate(prog):
            t0 = (half * 8 + bar) * 4 * beat
            # pad: soft sines with slow swell, tail wraps round the loop
            for n in chord[1:]:
                b.add(tone(midi(n), 4 * beat + 0.8, rate, a=0.8, d=0.5, s=0.7, r=0.8, vib=0.003, vib_rate=4), t0, 0.07, wrap=True)
            # bass on beats 1 and 3
            for k in (0, 2):
                b.add(tone(midi(chord[0] - 12), 1.8 * beat, rate, a=0.02, d=0.3, s=0.6, r=0.3, harmonics=[(1, 1), (2, 0.25)]),
                      t0 + k * beat, 0.22, wrap=True)
            # plucked arpeggio in eighths, up and down the chord
            arp = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[3] + 12, chord[2] + 12, chord[1] + 12, chord[2] + 12, chord[3] + 12]
            for k, n in enumerate(arp):
                b.add(tone(midi(n), 0.9, rate, a=0.003, d=0.25, s=0.15, r=0.5, harmonics=[(1, 1), (2, 0.2), (3, 0.08)]),
                      t0 + k * beat / 2, 0.06 if half == 0 else 0.075, wrap=True)
        if half == 1:  # the tune enters on the second pass, a lullaby on a soft triangle
            for off, n, dur in melody:
                b.add(tone(midi(n), dur * beat + 0.3, rate, wave_="tri", a=0.04, d=0.2, s=0.6, r=0.3, vib=0.006, vib_rate=5),
                      (8 * 4 + off) * beat, 0.12, wrap=True)
        else:  # first pass: a high glockenspiel answer every other bar
            for bar in range(0, 8, 2):
                for k, n in enumerate((88, 84, 81)):
                    b.add(tone(midi(n), 0.8, rate, a=0.002, d=0.2, s=0.1, r=0.5, harmonics=[(1, 1), (2.76, 0.2)]),
                          (bar * 4 + 2 + k * 0.5) * beat, 0.05, wrap=True)
    b.normalise(0.8)
    seconds = b.write(os.path.join(OUT, "music_match.wav"))
    add_clip("music_match", seconds, True, 0.6)


def write_catalogue(path):
    entries = clips + [{"name": n, "synth": {"wave": w, "frequency": f, "volume": v}, "length": l}
                       for n, w, f, v, l in SYNTH]
    entries.sort(key=lambda c: c["name"])
    names = [c["name"] for c in entries]
    assert len(set(names)) == len(names), "two clips share a name"
    for group, v in VARIANTS.items():
        assert group not in names, group + " is both a clip and a group"
        assert all(c in names for c in v["clips"]), group + " names a missing clip"
    # One clip a line keeps the file easy to read and to diff.
    lines = ["{", ' "version": 1,', ' "clips": [']
    lines += ["  " + json.dumps(c) + ("," if i + 1 < len(entries) else "") for i, c in enumerate(entries)]
    lines += [" ],", ' "variants": {']
    groups = sorted(VARIANTS.items())
    lines += ["  %s: %s%s" % (json.dumps(g), json.dumps(v), "," if i + 1 < len(groups) else "") for i, (g, v) in enumerate(groups)]
    lines += [" }", "}"]
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")


def main():
    global OUT
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=OUT, help="folder for the WAV files and clips.json")
    OUT = os.path.abspath(parser.parse_args().out)
    os.makedirs(OUT, exist_ok=True)
    bodrin_sounds()
    ring_sounds()
    shots()
    enemy_sounds()
    ui_sounds()
    music()
    write_catalogue(os.path.join(OUT, "clips.json"))
    total = sum(os.path.getsize(os.path.join(OUT, os.path.basename(c["file"]))) for c in clips)
    print("%d clips, %.2f MB" % (len(clips), total / 1e6))


if __name__ == "__main__":
    main()
