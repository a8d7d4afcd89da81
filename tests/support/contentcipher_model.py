#!/usr/bin/env python3
"""An independent model of the content cipher (Blowfish rounds and key
schedule over given initial tables, ECB, PKCS#7 padding, upper-case hex).

  contentcipher_model.py pi-tables
      prints the initial tables made from pi's hexadecimal digits (the
      published Blowfish ones), one hex text per line: P-array, S1..S4
  contentcipher_model.py vectors
      prints known answers under the library's tables and default key, as
      "<plaintext UTF-8 hex> <ciphertext>" lines
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_KEY = bytes.fromhex("5d0e71a4f92c3b68e07d1f5a2b9c4e36")
WORDS = 18 + 4 * 256


def arctan_inverse(x, one):
    """arctan(1/x) scaled by one, by its series."""
    total = term = one // x
    x2 = x * x
    n = 1
    sign = -1
    while term:
        term //= x2
        total += sign * (term // (2 * n + 1))
        sign = -sign
        n += 1
    return total


def pi_fraction_hex(digits):
    """The first `digits` hexadecimal digits of pi's fractional part."""
    guard = 16
    bits = 4 * (digits + guard)
    one = 1 << bits
    pi = 16 * arctan_inverse(5, one) - 4 * arctan_inverse(239, one)
    fraction = (pi - 3 * one) >> (4 * guard)
    return "%0*x" % (digits, fraction)


def pi_tables():
    text = pi_fraction_hex(WORDS * 8)
    p = text[:18 * 8]
    boxes = [text[18 * 8 + i * 2048:18 * 8 + (i + 1) * 2048] for i in range(4)]
    return [p] + boxes


def library_tables():
    path = os.path.join(ROOT, "foundation", "contentciphertables_p.h")
    with open(path) as f:
        source = f.read()
    tables = []
    for name in ["pArrayHex", "sBox1Hex", "sBox2Hex", "sBox3Hex", "sBox4Hex"]:
        body = re.search(name + r"\[\] =(.*?);", source, re.S).group(1)
        tables.append("".join(re.findall(r'"([0-9a-f]*)"', body)))
    return tables


class Cipher:
    def __init__(self, key, tables):
        words = [int(t[i:i + 8], 16) for t in tables for i in range(0, len(t), 8)]
        self.p = words[:18]
        self.s = [words[18 + i * 256:18 + (i + 1) * 256] for i in range(4)]
        for i in range(18):
            k = 0
            for j in range(4):
                k = (k << 8) | key[(i * 4 + j) % len(key)]
            self.p[i] ^= k
        left = right = 0
        for i in range(0, 18, 2):
            left, right = self.block(left, right)
            self.p[i], self.p[i + 1] = left, right
        for box in self.s:
            for i in range(0, 256, 2):
                left, right = self.block(left, right)
                box[i], box[i + 1] = left, right

    def f(self, x):
        a, b, c, d = (x >> 24) & 255, (x >> 16) & 255, (x >> 8) & 255, x & 255
        return ((((self.s[0][a] + self.s[1][b]) & 0xffffffff) ^ self.s[2][c]) + self.s[3][d]) \
            & 0xffffffff

    def block(self, left, right):
        for i in range(16):
            left ^= self.p[i]
            right ^= self.f(left)
            if i != 15:
                left, right = right, left
        right ^= self.p[16]
        left ^= self.p[17]
        return left, right

    def encrypt(self, data):
        n = 8 - len(data) % 8
        data = data + bytes([n]) * n
        out = bytearray()
        for i in range(0, len(data), 8):
            left, right = self.block(int.from_bytes(data[i:i + 4], "big"),
                                     int.from_bytes(data[i + 4:i + 8], "big"))
            out += left.to_bytes(4, "big") + right.to_bytes(4, "big")
        return bytes(out)


VECTOR_TEXTS = ["a", "ab", "abcdefg", "abcdefgh", "abcdefghi", "The quick brown fox",
                "0123456789abcdef", "Grüße_日本", "x y z", "{\"token\":\"42\"}"]


def main():
    if sys.argv[1:] == ["pi-tables"]:
        print("\n".join(pi_tables()))
    elif sys.argv[1:] == ["vectors"]:
        cipher = Cipher(DEFAULT_KEY, library_tables())
        for text in VECTOR_TEXTS:
            data = text.encode("utf-8")
            print(data.hex(), cipher.encrypt(data).hex().upper())
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
