#!/usr/bin/env python3
"""Writes the seed corpus of outgoing_items_fuzz (fuzz/corpus/outgoing): whole outgoing-items
files, so that the fuzzer starts from chains that read and mutates them.

A file is a chain of items: each a record of 396 bytes (flags, the next record's position,
fixed-length strings with their length byte first, little-endian numbers) followed by its text
in lines ending in CR LF; the last record's next position is 0.
"""
import os
import struct


def fixed(text, length):
    data = text.encode("ascii")[:length]
    return bytes([len(data)]) + data.ljust(length, b"\x00")


def record(next_item, active=True, is_mail=False, new_topic=False, library=False, to="",
           first_to="", cc="", subject="", category=0, topic=0, file_name="", item_number="",
           forward=False, mail_only=False, topic_name=""):
    data = bytes([active]) + struct.pack("<i", next_item) + bytes(26)
    data += bytes([is_mail, new_topic, library])
    data += fixed(to, 60) + fixed(first_to, 60) + fixed(cc, 60)
    data += fixed(subject, 30) + fixed("", 30)
    data += struct.pack("<hh", category, topic)
    data += fixed(file_name, 60) + fixed(item_number, 9)
    data += bytes([forward, mail_only]) + fixed(topic_name, 39)
    assert len(data) == 396
    return data


def chain(items):
    """items: (record fields, text) pairs; the positions are worked out here."""
    out = b""
    for index, (fields, text) in enumerate(items):
        body = text.encode("ascii")
        following = len(out) + 396 + len(body) if index + 1 < len(items) else 0
        out += record(following, **fields) + body
    return out


SEEDS = {
    "letter": [({"is_mail": True, "mail_only": True, "to": "KPL20417", "subject": "Lenses"},
                "\x14\r\nA letter\r\n")],
    "kinds": [
        ({"category": 2, "topic": 1}, "\x14\r\nFirst reply\r\n"),
        ({"new_topic": True, "category": 3, "topic_name": "Dark skies"},
         "\x14\r\nhead\r\n\x14\r\n\x04\r\n\x14\r\nbody\r\n"),
        ({"library": True, "topic": 1, "first_to": "ADA"}, "\x14\r\n\r\n"),
        ({"library": True, "subject": "UART.ZIP", "cc": "notes", "file_name": "UART.ZIP"},
         "\x14\r\nA description\r\n"),
        ({"is_mail": True, "forward": True, "to": "J.DOE", "item_number": "0000004"}, ""),
    ],
    "sent_and_waiting": [
        ({"active": False, "is_mail": True, "to": "M.PENHALE"}, "\x14\r\nSent already\r\n"),
        ({"is_mail": True, "to": "M.PENHALE", "cc": "J.DOE KPL20417"}, "\x14\r\nWaiting\r\n"),
    ],
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "outgoing")
os.makedirs(here, exist_ok=True)
for name, items in SEEDS.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(chain(items))
