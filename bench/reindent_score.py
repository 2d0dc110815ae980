#!/usr/bin/env python3
"""Re-indent recovery of one tool on one corpus.

Every line of each file loses its leading blanks and TABs, the tool runs on the flat copy,
and each non-blank line of the original counts as recovered when its output line, found by
its text with all white space removed, has the original's leading width (TABs to the next
multiple of 8). A file the tool fails on counts with no line recovered.

    reindent_score.py --tool CMD [--in-place] [--jobs N] FILE...

CMD is run by the shell; {in} stands for the flat copy, {w} for the file's own step (the
most common increase of indentation between non-blank lines that begin with neither "*" nor
"#"). The tool writes the result to
standard output, or over {in} with --in-place. Prints: lines, recovered, percent, failed.
"""

import argparse
import collections
import concurrent.futures
import difflib
import os
import re
import shlex
import subprocess
import sys
import tempfile

BLANKS = re.compile(r'\s+')


def width(line):
    w = 0
    for ch in line:
        if ch == ' ':
            w += 1
        elif ch == '\t':
            w = (w // 8 + 1) * 8
        else:
            break
    return w


def lines_of(data):
    text = data.decode('latin-1').replace('\r\n', '\n')
    lines = text.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    return lines


def own_step(lines):
    counts = collections.Counter()
    previous = None
    continued = False
    for line in lines:
        text = line.strip()
        # Comment middles, preprocessor lines and their continuations show no step.
        skip = not text or text[0] in '*#' or continued
        continued = text.endswith('\\')
        if skip:
            continue
        w = width(line)
        if previous is not None and 0 < w - previous <= 16:
            counts[w - previous] += 1
        previous = w
    return min(counts, key=lambda s: (-counts[s], s)) if counts else 4


def recovered(original, output):
    """Non-blank original lines whose output line has the same leading width."""
    keep = [l for l in original if l.strip()]
    got = [l for l in output if l.strip()]
    a = [BLANKS.sub('', l) for l in keep]
    b = [BLANKS.sub('', l) for l in got]
    same = 0
    matcher = difflib.SequenceMatcher(None, a, b, autojunk=False)
    for block in matcher.get_matching_blocks():
        for k in range(block.size):
            if width(keep[block.a + k]) == width(got[block.b + k]):
                same += 1
    return len(keep), same


def score_file(path, tool, in_place):
    with open(path, 'rb') as f:
        data = f.read()
    original = lines_of(data)
    flat = '\n'.join(l.lstrip(' \t') for l in original) + '\n'
    with tempfile.TemporaryDirectory() as folder:
        flat_path = os.path.join(folder, os.path.basename(path))
        with open(flat_path, 'wb') as f:
            f.write(flat.encode('latin-1'))
        command = tool.replace('{in}', shlex.quote(flat_path)).replace(
            '{w}', str(own_step(original)))
        try:
            run = subprocess.run(command, shell=True, capture_output=True, timeout=60,
                                 cwd=folder, stdin=subprocess.DEVNULL)
            failed = run.returncode != 0
            if in_place:
                with open(flat_path, 'rb') as f:
                    result = f.read()
            else:
                result = run.stdout
        except subprocess.TimeoutExpired:
            failed, result = True, b''
    total, same = recovered(original, lines_of(result))
    return total, (0 if failed else same), failed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--tool', required=True)
    parser.add_argument('--in-place', action='store_true')
    parser.add_argument('--jobs', type=int, default=os.cpu_count() or 2)
    parser.add_argument('files', nargs='+')
    args = parser.parse_args()
    lines = same = failed = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for total, good, bad in pool.map(lambda p: score_file(p, args.tool, args.in_place),
                                         args.files):
            lines += total
            same += good
            failed += bad
    percent = 100.0 * same / lines if lines else 0.0
    print(f'{lines} {same} {percent:.1f} {failed}')


if __name__ == '__main__':
    sys.exit(main())
