#!/bin/sh
# A stand-in for ffmpeg that crashes at once (SIGSEGV, no core file).
ulimit -c 0
kill -SEGV $$
