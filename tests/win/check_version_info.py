"""Reads the version information of the Windows programs back, as Explorer
shows it in a file's properties: both carry the product, a description, the
version and the copyright in Japanese, and an icon and a manifest.

    check_version_info.py VERSION PROGRAM.exe...
"""
import sys

import pefile

version, programs = sys.argv[1], sys.argv[2:]
for program in programs:
    pe = pefile.PE(program)
    strings = {}
    for file_info in getattr(pe, "FileInfo", []):
        for info in file_info:
            for table in getattr(info, "StringTable", []):
                assert table.LangID.lower() == b"041104b0", table.LangID
                strings.update({k.decode(): v.decode("utf-8") for k, v in table.entries.items()})
    name = program.replace("\\", "/").rsplit("/", 1)[-1]
    expected = {
        "ProductName": "Velmaran 地籍フォーマット２０００変換",
        "FileVersion": version,
        "ProductVersion": version,
        "OriginalFilename": name,
        "LegalCopyright": "Copyright (C) Velmaran の開発者",
    }
    for key, value in expected.items():
        assert strings.get(key) == value, f"{name}: {key} is {strings.get(key)!r}, not {value!r}"
    assert strings["FileDescription"].startswith("地籍フォーマット２０００を MapInfo へ変換"), strings
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = [int(n) for n in version.split(".")]
    assert (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16) == tuple(numbers)
    kinds = {entry.id for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries}
    for kind, what in ((pefile.RESOURCE_TYPE["RT_ICON"], "icon"), (pefile.RESOURCE_TYPE["RT_MANIFEST"], "manifest")):
        assert kind in kinds, f"{name}: no {what}"
    print(f"{name}: {strings['ProductName']} {strings['FileVersion']}: {strings['FileDescription']}")
