#!/usr/bin/env python3
"""How well the game's voices speak, measured by an offline recogniser (Debian's pocketsphinx
with its US English model) given a forced choice among the game's words (a JSGF grammar of
17 phrases). The model is trained on adult speech: the score is a relative measure of how
clearly a voice says its word, not a child's-ear verdict.

  recognise.py FILE=WORD ...             prints, per file, the word expected and the word heard
  recognise.py --at-least N FILE=WORD ... the same, and fails unless N or more were heard as said

Each file is turned into 16 kHz mono (what the model expects) by sox first.
"""

import os
import subprocess
import sys
import tempfile

WORDS = ["yay", "woo hoo", "yippee", "ouch", "aw", "hee hee hee", "heh heh heh", "wow", "hooray",
         "yes", "no", "oh no", "uh oh", "oops", "hello", "bye bye", "thank you"]
MODEL = "/usr/share/pocketsphinx/model/en-us"


def heard(path, work):
    wav = os.path.join(work, "in.wav")
    subprocess.run(["sox", "-V1", path, "-r", "16000", "-c", "1", "-b", "16", wav, "pad", "0.3", "0.3"],
                   check=True)
    gram = os.path.join(work, "words.gram")
    with open(gram, "w") as f:
        f.write("#JSGF V1.0;\ngrammar words;\npublic <word> = %s;\n" % " | ".join(WORDS))
    res = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-jsgf", gram,
                          "-hmm", os.path.join(MODEL, "en-us"),
                          "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", "/dev/null"],
                         capture_output=True, text=True)
    return " ".join(res.stdout.split()).strip()


def main(argv):
    need = 0
    if argv[:1] == ["--at-least"]:
        need, argv = int(argv[1]), argv[2:]
    if not argv:
        print(__doc__)
        return 2
    hits = 0
    with tempfile.TemporaryDirectory() as work:
        print("| file | said | heard |")
        print("|---|---|---|")
        for arg in argv:
            path, want = arg.rsplit("=", 1)
            got = heard(path, work)
            hits += got == want
            print("| %s | %s | %s |" % (os.path.basename(path), want, got or "(nothing)"))
    print("\n%d of %d heard as said" % (hits, len(argv)))
    return 0 if hits >= need else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
