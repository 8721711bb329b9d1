#!/usr/bin/env python3
"""Writes the seed corpus of xmodem_fuzz (fuzz/corpus/xmodem): whole, valid transfers in the
target's input form, so that the fuzzer starts from downloads that work and mutates them.

An input is one byte choosing the block size (bit 0: 1024-byte blocks), then the pieces the
sender sends, one after each byte the receiver sends, separated by 00 FF 00.
"""
import os

CUT = b"\x00\xff\x00"
SOH, STX, EOT, CAN = 0x01, 0x02, 0x04, 0x18


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = (crc << 1) ^ 0x1021 if crc & 0x8000 else crc << 1
            crc &= 0xFFFF
    return crc


def block(number, body, size):
    body = body.ljust(size, b"\x1a")
    crc = crc16(body)
    return bytes([STX if size == 1024 else SOH, number & 0xFF, ~number & 0xFF]) + body + bytes(
        [crc >> 8, crc & 0xFF])


def text(length, seed):
    words = b"Orvia Quillon GuildHouse library topic message mail upload download "
    return bytes(words[(i * 7 + seed) % len(words)] for i in range(length))


def transfer(size, blocks, bodies=None):
    bodies = bodies or [text(size, n) for n in range(blocks)]
    return [block(n + 1, body, len(body) if len(body) in (128, 1024) else size)
            for n, body in enumerate(bodies)]


def seed(large, pieces):
    data = bytes([1 if large else 0]) + CUT.join(pieces)
    # A cut inside a block would split it; the texts are chosen so that none occurs.
    assert data.count(CUT) == len(pieces) - 1
    return data


def main():
    eot = bytes([EOT])
    one_k = transfer(1024, 2)
    small = transfer(128, 3)
    seeds = {
        "1k-two-blocks": seed(True, one_k + [eot, eot]),
        "128-three-blocks": seed(False, small + [eot, eot]),
        # The sender repeats a block whose ACK it lost.
        "1k-duplicate": seed(True, [one_k[0], one_k[0], one_k[1], eot, eot]),
        # A damaged block, then the same block again after the NAK.
        "1k-bad-crc": seed(True, [one_k[0][:100] + b"x" + one_k[0][101:], one_k[0], one_k[1],
                                  eot, eot]),
        # A 1K sender that ends its file in a 128-byte block.
        "1k-short-tail": seed(True, [one_k[0], block(2, text(128, 9), 128), eot, eot]),
        # The sender cancels after the first block.
        "1k-cancel": seed(True, [one_k[0], bytes([CAN, CAN])]),
    }
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "xmodem")
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
