#!/usr/bin/env python3
"""Reference model of the encoded-size estimate, every step rounded to
single precision. Arguments: duration_ms video_codec audio_codec video_rate
audio_a audio_b width height. Prints the estimate."""
import struct
import sys


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def main():
    dur, vcodec, acodec, vrate, a, b, w, h = sys.argv[1:9]
    dur, vrate, a, b, w, h = int(dur), int(vrate), int(a), int(b), int(w), int(h)
    pixels = w * h
    if pixels <= 0:
        r = 1.0
    else:
        r = f32(f32(pixels) / f32(1920 * 1080))
        if r > 1:
            r = f32(r ** f32(0.8))
    v = vcodec.lower()
    large = r > 1
    if '264' in v:
        fv = 0.594 if large else 0.66
    elif '265' in v:
        fv = 0.425 if large else 0.5
    elif 'xvid' in v:
        fv = 0.7
    elif 'vp8' in v:
        fv = 0.65
    elif 'vp9' in v:
        fv = 0.484 if large else 0.55
    else:
        fv = 1
    fa = {'aac': 0.6, 'mp3': 0.7, 'opus': 0.5, 'pcm': 5}
    fa = next((val for key, val in fa.items() if key in acodec.lower()), 1)
    fv, fa = f32(fv), f32(fa)
    s = f32(f32(dur) / 1000)
    video = f32(f32(f32(f32(vrate * s) * 0.125) * fv) * r)
    audio = f32(f32(f32(f32(b * s) * 0.125) * fa) * a)
    print(repr(f32(f32(f32(video + audio) * 1000) * f32(1.04))))


main()
