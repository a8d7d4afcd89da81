#!/bin/sh
# make-clips.sh DIR
# The short clips the media suites read, made fresh from ffmpeg's lavfi
# sources (never committed). Every frame is a key frame (-g 1) where a cut
# must be exact.
set -eu
dir=$1
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
ff() {
    ffmpeg -hide_banner -loglevel error -nostdin -y "$@"
}
av() { # seconds size output
    ff -f lavfi -i "testsrc=duration=$1:size=$2:rate=25" -f lavfi -i "sine=frequency=440:duration=$1" \
        -g 1 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -shortest "$3"
}
av 4 160x120 clip4s.mp4
av 6 160x120 clip6s.mp4
av 2 160x120 clip2s.mp4
# The sample clip of the encoder tests and size estimates.
av 2 320x240 sample.mp4
ff -f lavfi -i "testsrc=duration=3:size=160x120:rate=25" -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p video.mp4
ff -f lavfi -i "sine=frequency=440:duration=3" -c:a aac audio.m4a
# A banner duration of 1 min 23.45 s.
ff -f lavfi -i "testsrc=duration=83.45:size=32x32:rate=20" -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p duration8345.mp4
echo "clips in $dir: $(ls | tr '\n' ' ')"
