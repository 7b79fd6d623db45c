#!/usr/bin/env python3
"""Writes the placeholder sounds and music of the default pack, the audio library that lists them, and
their catalog entries. Run from the repository root; commit the output.

Every sound is a short tone and every track a few seconds of a slow chord, each with its own pitch, so that
a wrong id is audible. Ids follow the order of the lists below (LibSounds and LibMusics in
framework/audio/LibSounds.h)."""

import json
import math
import struct
import wave
from pathlib import Path

SOUNDS = [
    "SoundAddPartner", "SoundAttrAdd", "SoundClickClose", "SoundFightLose", "SoundFightWin", "ChildCurious_4",
    "ChildThink_4", "WomanSatisfy_7", "WomanWeak_6", "SoundTriggerEvent", "SoundMultiClick", "SoundContinueEvent",
    "SoundContinueEvent2", "SoundClickNormal", "talk", "SoundDice", "SoundDice2", "SoundSpellAtk", "Monster",
    "SoundGetLeaf", "SoundCharacterHurt",
]
MUSICS = ["MusicWeather0", "MusicWeather1", "MusicWeather2", "MusicWeather3", "MusicWeather4", "MusicWeather5",
          "MusicFightBGM"]

RATE = 8000
CONTENT = Path("content")


def write_wav(path: Path, seconds: float, freqs, volume: float) -> None:
    frames = int(RATE * seconds)
    data = bytearray()
    for n in range(frames):
        t = n / RATE
        envelope = min(1.0, n / (0.01 * RATE), (frames - n) / (0.02 * RATE))
        sample = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        data += struct.pack("<h", int(32767 * volume * envelope * sample))
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def group(name: str, folder: str, names):
    return {"m_GroupName": name, "m_IsFoldOut": False,
            "m_AudioClipObjects": [{"m_Id": i, "m_ReferenceAudioClip": f"Audio/{folder}/{n}"}
                                   for i, n in enumerate(names)]}


def main() -> None:
    entries = [{"address": "AudioLibrary", "file": "Audio/AudioLibrary.json", "labels": ["Audio"]}]
    for i, name in enumerate(SOUNDS):
        file = f"Audio/Sound/{name}.wav"
        write_wav(CONTENT / file, 0.25, [440.0 * 2 ** (i / 12)], 0.4)
        entries.append({"address": f"Audio/Sound/{name}", "file": file, "labels": ["Audio", "Sound"]})
    for i, name in enumerate(MUSICS):
        file = f"Audio/Music/{name}.wav"
        root = 196.0 * 2 ** (i / 12)
        write_wav(CONTENT / file, 2.0, [root, root * 1.25, root * 1.5], 0.25)
        entries.append({"address": f"Audio/Music/{name}", "file": file, "labels": ["Audio", "Music"]})

    library = {"m_LibraryName": "HalvekAudio", "m_RootPath": "Assets/Audio",
               "m_SoundGroups": [group("Sound", "Sound", SOUNDS)], "m_MusicGroups": [group("Music", "Music", MUSICS)]}
    (CONTENT / "Audio/AudioLibrary.json").write_text(json.dumps(library, ensure_ascii=False, indent=2) + "\n",
                                                     encoding="utf-8")

    catalog_path = CONTENT / "catalog.json"
    catalog = json.loads(catalog_path.read_text(encoding="utf-8"))
    kept = [e for e in catalog.get("entries", []) if not e["address"].startswith("Audio")]
    catalog["entries"] = kept + entries
    lines = [json.dumps(e, ensure_ascii=False) for e in catalog["entries"]]
    catalog_path.write_text('{\n  "entries": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n", encoding="utf-8")


if __name__ == "__main__":
    main()
