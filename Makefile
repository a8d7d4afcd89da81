# Shorthands for the scripts, which need nothing but bash and apt:
# scripts/demo and scripts/test do all the set-up on a fresh Debian 12.

PREFIX ?= /usr/local

.PHONY: demo test test-sanitize bench install format format-check clean

demo:
	./scripts/demo

test:
	./scripts/test

test-sanitize:
	./scripts/test --sanitize

bench:
	./scripts/bench

install:
	./scripts/install $(PREFIX)

format:
	./scripts/format

format-check:
	./scripts/format --check

clean:
	rm -rf build build-sanitize build-install
