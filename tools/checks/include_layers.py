#!/usr/bin/env python3
"""Keeps the game's folders in layers and the engine free of game code.

Reads every #include "..." of engine/ and of the game folders named in include_layers.cfg and
fails, with the including file and line, when
  - a game folder includes a header of a folder above it in the layer order (or of app/,
    tests/ or any other top-level folder that is not the engine),
  - the game folders' include graph has a cycle,
  - an engine/ file includes anything outside engine/.

    python3 tools/checks/include_layers.py [--root DIR] [--config FILE]
"""

import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc', '.inl')
ENGINE = 'engine'
APP = 'app'


class Config:
    def __init__(self, layers, allowed):
        self.layers = layers  # bottom first
        self.allowed = allowed  # {(including file, included header)}


def read_config(path):
    layers = None
    allowed = set()
    with open(path, encoding='utf-8') as f:
        for number, raw in enumerate(f, 1):
            line = raw.split('#', 1)[0].strip()
            if not line:
                continue
            key, sep, value = line.partition('=')
            key, value = key.strip(), value.strip()
            if sep and key == 'layers' and value:
                layers = value.split()
            elif sep and key == 'allow' and '->' in value:
                source, _, header = value.partition('->')
                allowed.add((source.strip(), header.strip()))
            else:
                raise ValueError(f'{path}:{number}: expected "layers = ..." or '
                                 f'"allow = FILE -> HEADER", found "{line}"')
    if not layers:
        raise ValueError(f'{path}: no "layers = ..." line')
    return Config(layers, allowed)


def includes_of(root, folder):
    """(file, line number, included path) for every quoted include under root/folder."""
    for directory, subdirs, files in os.walk(os.path.join(root, folder)):
        subdirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, name)
            shown = os.path.relpath(path, root).replace(os.sep, '/')
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match:
                        yield shown, number, match.group(1)


def top_folder(root, include):
    """The repository's top-level folder an include names, or None for one beside its file."""
    first = include.split('/', 1)[0]
    if '/' in include and os.path.isdir(os.path.join(root, first)):
        return first
    return None


def find_cycle(edges):
    """One cycle of the folder graph as a list of folders (first repeated last), or None."""
    state = {}  # folder -> 'open' while on the path, 'done' once all below it are seen

    def visit(folder, path):
        state[folder] = 'open'
        path.append(folder)
        for below in sorted(edges.get(folder, ())):
            if state.get(below) == 'open':
                return path[path.index(below):] + [below]
            if below not in state:
                cycle = visit(below, path)
                if cycle:
                    return cycle
        path.pop()
        state[folder] = 'done'
        return None

    for folder in sorted(edges):
        if folder not in state:
            cycle = visit(folder, [])
            if cycle:
                return cycle
    return None


def check(root, config):
    """The problems found, one line each, in a stable order."""
    problems = []
    rank = {folder: i for i, folder in enumerate(config.layers)}
    order = ' < '.join(config.layers)

    for shown, number, include in includes_of(root, ENGINE):
        folder = top_folder(root, include)
        if folder is not None and folder != ENGINE:
            problems.append(f'{shown}:{number}: the engine includes "{include}"; engine/ '
                            f'includes only engine/ headers')

    edges = {}  # folder -> {included folder: first include that makes the edge}
    used = set()
    for folder in config.layers:
        for shown, number, include in includes_of(root, folder):
            above = top_folder(root, include)
            if above is None or above in (ENGINE, folder):
                continue
            if (shown, include) in config.allowed:
                used.add((shown, include))
                continue
            edges.setdefault(folder, {}).setdefault(above, f'{shown}:{number}')
            if above not in rank:
                problems.append(f'{shown}:{number}: {folder}/ includes "{include}"; game folders '
                                f'include only the engine and the folders below them ({order})')
            elif rank[above] > rank[folder]:
                problems.append(f'{shown}:{number}: {folder}/ includes "{include}" of {above}/, '
                                f'a layer above it ({order})')

    for source, header in sorted(config.allowed - used):
        problems.append(f'allow = {source} -> {header}: no such include any more; take the '
                        f'line out of the config')

    game_edges = {f: {t for t in to if t in rank} for f, to in edges.items()}
    cycle = find_cycle(game_edges)
    if cycle:
        where = ', '.join(edges[a][b] for a, b in zip(cycle, cycle[1:]))
        problems.append(f'the game folders include each other in a cycle: '
                        f'{" -> ".join(cycle)} ({where})')
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(here)),
                        help='the repository (default: the one holding this script)')
    parser.add_argument('--config', default=os.path.join(here, 'include_layers.cfg'))
    args = parser.parse_args(argv)
    try:
        config = read_config(args.config)
    except (OSError, ValueError) as error:
        print(error)
        return 2
    missing = [f for f in [ENGINE] + config.layers if not os.path.isdir(os.path.join(args.root, f))]
    if missing:
        print(f'{args.root}: no folder {", ".join(missing)}')
        return 2
    problems = check(args.root, config)
    for line in problems:
        print(line)
    if problems:
        return 1
    print(f'include layers hold: {" < ".join(config.layers)} < {APP}, engine/ on its own')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
