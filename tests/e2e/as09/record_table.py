#!/usr/bin/env python3
# record_table.py STATEMENTS: assembles each row of STATEMENTS (generate_table.py's output) alone
# in the frame with as09 and prints table.txt; the rows as09 rejects go to standard error.
#
# A row's tab-separated fields are its source lines. Its bytes are those as09's S-records hold
# from $1000 up to the last one below fwd ($2000); a row whose bytes leave a gap is rejected too.
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
AS09 = os.environ.get("AS09", os.path.join(HERE, "../../../../shared/oracles/as09/run-as09.sh"))
START, FWD = 0x1000, 0x2000


def frame(name):
    with open(os.path.join(HERE, name)) as f:
        return f.read()


def srecord_bytes(text):
    """Address -> byte for every S1 data record."""
    memory = {}
    for line in text.split():
        if line.startswith("S1"):
            data = bytes.fromhex(line[2:])
            address = data[1] << 8 | data[2]
            for i, byte in enumerate(data[3:-1]):
                memory[address + i] = byte
    return memory


def row_bytes(memory):
    """The row's bytes, or None when they leave a gap."""
    used = [a for a in memory if START <= a < FWD]
    if not used:
        return b""
    end = max(used) + 1
    if len(used) != end - START:
        return None
    return bytes(memory[a] for a in range(START, end))


def assemble(work, lines, before, after):
    with open(os.path.join(work, "row.asm"), "w") as f:
        f.write(before + "".join(line + "\n" for line in lines) + after)
    out = os.path.join(work, "row.s19")
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([AS09, "-i", "-s", "-orow.s19", "row.asm"], cwd=work,
                         capture_output=True, text=True)
    if run.returncode != 0:
        errors = [l for l in run.stdout.splitlines() + run.stderr.splitlines()
                  if "error" in l.lower() or ":" in l]
        return None, " / ".join(errors[-3:])
    with open(out) as f:
        found = row_bytes(srecord_bytes(f.read()))
    return found, "bytes leave a gap" if found is None else ""


def main():
    before, after = frame("frame_before.asm"), frame("frame_after.asm")
    print("# table.txt: as09 1.42's bytes (-i, optimiser on) for each row, assembled alone between")
    print("# frame_before.asm and frame_after.asm at $1000. Written by regenerate.sh; do not edit.")
    print("# Columns: the bytes from $1000 in hex (- for none), then the row's source lines, each")
    print("# after a tab.")
    rejected = 0
    with tempfile.TemporaryDirectory() as work:
        shutil.copy(os.path.join(HERE, "frame_include.inc"), work)
        with open(sys.argv[1]) as statements:
            for row in statements.read().splitlines():
                if row.startswith("#"):
                    print(row)
                    continue
                found, why = assemble(work, row.split("\t"), before, after)
                if found is None:
                    rejected += 1
                    print("as09 rejects %r: %s" % (row, why), file=sys.stderr)
                    continue
                print((found.hex().upper() or "-") + "\t" + row)
    print("%d rows rejected" % rejected, file=sys.stderr)


if __name__ == "__main__":
    main()
