"""The program's file forms as the tool tests write and read them."""
import zlib


def utf16(text):
    """A data file's bytes: FF FE and the text as UTF-16LE."""
    return b"\xff\xfe" + text.encode("utf-16-le")


def backup_pages(data):
    """The pages' texts of a backup file."""
    count, directory = int.from_bytes(data[8:12], "little"), int.from_bytes(data[12:16], "little")
    pages = []
    for i in range(count):
        at = directory + 12 * i
        offset, size = int.from_bytes(data[at:at + 4], "little"), int.from_bytes(data[at + 8:at + 12], "little")
        pages.append(zlib.decompress(data[offset:offset + size]).decode("utf-16-le"))
    return pages
