#!/usr/bin/env python3
"""Writes a 160 KiB FAT12 floppy image whose one file, FILLER.BIN, leaves FREE bytes free.

    full_floppy.py IMAGE FREE

The disk is single-sided, 8 sectors a track, 40 tracks (320 sectors of 512 bytes): one boot
sector, two FATs of one sector, a root folder of 64 entries (4 sectors), and 313 clusters of one
sector. FREE is rounded down to whole clusters.
"""

import struct
import sys

SECTOR = 512
SECTORS = 320
ROOT_ENTRIES = 64
ROOT_SECTORS = ROOT_ENTRIES * 32 // SECTOR
FIRST_DATA_SECTOR = 1 + 2 + ROOT_SECTORS
CLUSTERS = SECTORS - FIRST_DATA_SECTOR
MEDIA = 0xFE


def boot_sector():
    bpb = struct.pack(
        "<3s8sHBHBHHBHHHIIBBBI11s8s",
        b"\xEB\x3C\x90", b"VGAFXTST",
        SECTOR, 1, 1, 2, ROOT_ENTRIES, SECTORS, MEDIA, 1, 8, 1, 0, 0,
        0, 0, 0x29, 0x12345678, b"FULL       ", b"FAT12   ")
    return bpb.ljust(SECTOR - 2, b"\0") + b"\x55\xAA"


def fat(used):
    """Cluster 2 ... used + 1 chained as one file; the rest free."""
    entries = [0xF00 | MEDIA, 0xFFF] + [0] * CLUSTERS
    for cluster in range(2, used + 2):
        entries[cluster] = cluster + 1 if cluster < used + 1 else 0xFFF
    table = bytearray(SECTOR)
    for n, value in enumerate(entries):
        offset = n * 3 // 2
        if n % 2 == 0:
            table[offset] |= value & 0xFF
            table[offset + 1] |= value >> 8
        else:
            table[offset] |= (value & 0x0F) << 4
            table[offset + 1] |= value >> 4
    return bytes(table)


def root(used):
    entry = struct.pack("<8s3sB10sHHHI", b"FILLER  ", b"BIN", 0x20, b"\0" * 10,
                        0, 0x21, 2, used * SECTOR)
    return entry.ljust(ROOT_SECTORS * SECTOR, b"\0")


def main():
    image, free = sys.argv[1], int(sys.argv[2])
    used = CLUSTERS - free // SECTOR
    if not 0 < used <= CLUSTERS:
        sys.exit(f"full_floppy.py: {free} bytes free is not possible on this disk")
    table = fat(used)
    with open(image, "wb") as out:
        out.write(boot_sector() + table + table + root(used))
        out.write(b"\0" * (CLUSTERS * SECTOR))


main()
